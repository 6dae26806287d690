/*
 * Copies argv into strings; run's result becomes the exit status.
 */
#include "app/App.h"

int main(int argc, char** argv) { return sky::app::run(std::vector<std::string>(argv, argv + argc)); }

// The whole game under load: the autopilot drives "FreeFlight" while the game renders off-screen
// at 1280 x 720 (the software rasteriser when there is no GPU), the scene's load time, and the
// headless run's simulated seconds per wall second.
//
//   run_bench [--frames N] [--width W] [--height H] [--skip-render] [--skip-headless]
//
// Prints one "name: value" line per figure. LP_NUM_THREADS picks the rasteriser's threads.
#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "game/missions/Autopilot.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

// Resident pages of the software rasteriser's own code and data (Mesa's driver and LLVM): a fixed
// cost of any program that renders with it, whatever it draws.
double driverRssMb() {
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return 0;
    char line[512];
    bool driver = false;
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo = 0, hi = 0;
        if (std::sscanf(line, "%lx-%lx ", &lo, &hi) == 2 && std::strchr(line, ' ')) {
            driver = std::strstr(line, "libLLVM") || std::strstr(line, "_dri.so") || std::strstr(line, "libgallium");
            continue;
        }
        long v = 0;
        if (driver && std::sscanf(line, "Rss: %ld kB", &v) == 1) kb += v;
    }
    std::fclose(f);
    return double(kb) / 1024.0;
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

sky::app::Options baseOptions(const std::string& dataDir) {
    sky::app::Options o;
    o.dataDir = dataDir;
    o.mute = true;
    o.autopilot = true;
    return o;
}

std::string freshDataDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() / ("skyrun-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

bool startRun(sky::app::GameHost& host, double* loadMs) {
    std::string error;
    auto t0 = Clock::now();
    if (!host.start("FreeFlight", error)) {
        std::fprintf(stderr, "run_bench: %s\n", error.c_str());
        return false;
    }
    if (loadMs) *loadMs = msSince(t0);
    if (!host.setAutopilot(true, error)) {
        std::fprintf(stderr, "run_bench: %s\n", error.c_str());
        return false;
    }
    return true;
}

void renderedRun(int frames, int width, int height) {
    std::string dir = freshDataDir("render");
    sky::app::Options o = baseOptions(dir);
    o.renderer = "offscreen";
    o.width = width;
    o.height = height;
    o.headless = true;
    std::vector<double> loads;
    std::vector<double> frameMs;
    sky::RenderStats work; // summed over the frames
    double cpuSteadyMs = 0;  // all threads' CPU time over the frames after the warm-up
    double driverMb = 0;
    const int warmFrames = 30;
    {
        sky::app::GameHost host(o);
        double loadMs = 0;
        if (!startRun(host, &loadMs)) return;
        loads.push_back(loadMs);
        frameMs.reserve(size_t(frames));
        double cpu0 = 0;
        for (int f = 0; f < frames && !host.runFinished(); ++f) {
            if (f == warmFrames) cpu0 = cpuMs();
            auto t0 = Clock::now();
            host.frame();
            host.renderer().finish();
            frameMs.push_back(msSince(t0));
            const sky::RenderStats& s = host.renderer().stats();
            work.drawCalls += s.drawCalls;
            work.culled += s.culled;
            work.particles += s.particles;
            work.batches2D += s.batches2D;
        }
        if (int(frameMs.size()) > warmFrames) cpuSteadyMs = cpuMs() - cpu0;
        driverMb = driverRssMb();
        // The scene again, now that every cache is warm: the load a player sees on a retry.
        for (int i = 0; i < 3; ++i) {
            auto t0 = Clock::now();
            sky::SceneManager::loadScene("FreeFlight");
            host.frame();
            loads.push_back(msSince(t0));
        }
    }
    std::filesystem::remove_all(dir);
    // The first frames build GPU buffers and textures; they are the load, not the run.
    const size_t warm = std::min<size_t>(warmFrames, frameMs.size());
    std::vector<double> steady(frameMs.begin() + long(warm), frameMs.end());
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("render_size: %dx%d\n", width, height);
    std::printf("render_threads: %s\n", threads ? threads : "all");
    std::printf("render_frames: %zu\n", steady.size());
    std::printf("frame_ms_median: %.2f\n", percentile(steady, 0.5));
    std::printf("frame_ms_p99: %.2f\n", percentile(steady, 0.99));
    std::printf("fps_median: %.1f\n", 1000.0 / std::max(0.001, percentile(steady, 0.5)));
    // The work itself, whatever else the machine is doing: CPU time of every thread per frame.
    std::printf("cpu_ms_per_frame: %.2f\n", cpuSteadyMs / double(std::max<size_t>(steady.size(), 1)));
    const double n = double(std::max<size_t>(frameMs.size(), 1));
    std::printf("draw_calls_per_frame: %.0f\n", double(work.drawCalls) / n);
    std::printf("culled_per_frame: %.0f\n", double(work.culled) / n);
    std::printf("particles_per_frame: %.0f\n", double(work.particles) / n);
    std::printf("ui_batches_per_frame: %.0f\n", double(work.batches2D) / n);
    std::printf("load_ms_first: %.1f\n", loads.empty() ? 0.0 : loads.front());
    std::printf("load_ms_reload_median: %.1f\n",
                loads.size() > 1 ? percentile(std::vector<double>(loads.begin() + 1, loads.end()), 0.5) : 0.0);
    std::printf("peak_rss_mb: %.1f\n", double(peakRssKb()) / 1024.0);
    std::printf("driver_code_rss_mb: %.1f\n", driverMb);
}

void headlessRun() {
    std::string dir = freshDataDir("headless");
    sky::app::Options o = baseOptions(dir);
    o.headless = true;
    double simulated = 0, wallMs = 0;
    {
        sky::app::GameHost host(o);
        if (!startRun(host, nullptr)) return;
        auto t0 = Clock::now();
        long frames = 0;
        while (!host.runFinished() && frames < 60L * 60 * 15) {
            host.frame();
            ++frames;
        }
        wallMs = msSince(t0);
        simulated = double(frames) * host.frameTime();
        std::printf("headless_result: %s\n", Autopilot::exitCode() == 0 ? "win" : "not won");
    }
    std::filesystem::remove_all(dir);
    std::printf("headless_simulated_s: %.1f\n", simulated);
    std::printf("headless_wall_s: %.2f\n", wallMs / 1000.0);
    std::printf("headless_sim_s_per_wall_s: %.1f\n", simulated / std::max(1e-6, wallMs / 1000.0));
    // The process's peak so far: the headless run's own with --skip-render, else the rendered one's.
    std::printf("headless_peak_rss_mb: %.1f\n", double(peakRssKb()) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 1800, width = 1280, height = 720;
    bool render = true, headless = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--frames") frames = next();
        else if (a == "--width") width = next();
        else if (a == "--height") height = next();
        else if (a == "--skip-render") render = false;
        else if (a == "--skip-headless") headless = false;
        else {
            std::fprintf(stderr, "usage: run_bench [--frames N] [--width W] [--height H] [--skip-render] [--skip-headless]\n");
            return 2;
        }
    }
    if (render) renderedRun(frames, width, height);
    if (headless) headlessRun();
    return 0;
}

#pragma once
namespace sky::content {
/// "Garage" and "Menu" until the garage and the main menu are built: one plain screen that says
/// the garage is on its way, with a button to drive again.
void registerGarageStandIn();
}

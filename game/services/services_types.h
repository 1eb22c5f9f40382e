#pragma once
namespace Torvex {
// Registers the app-wide service managers: ads, remote variables, attribution, consent, region and
// cross-promotion. Safe to call more than once.
void RegisterServicesTypes();
}  // namespace Torvex

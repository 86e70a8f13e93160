#pragma once

// The dashboard chart screens and the gauge symbols, by the qualified names
// the catalogue uses.
void registerDashboardChartClasses();

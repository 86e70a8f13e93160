#pragma once

// The chart menu, the chart frame's parts and the chart screens, by the
// qualified names the catalogue and the shell use.
void registerChartClasses();

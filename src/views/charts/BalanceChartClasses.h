#pragma once

// The daily balance charts and the stock move row, by the qualified names
// the catalogue uses.
void registerBalanceChartClasses();

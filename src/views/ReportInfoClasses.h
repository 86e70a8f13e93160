#pragma once

// The report screen, the about, FAQ and privacy screens and the printer
// icon: registered by qualified class name. Called from
// platform::registerAllClasses().
void registerReportInfoClasses();

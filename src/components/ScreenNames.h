#pragma once

// The class-registry names of the screens that the home screen, the record
// form and their drawers open. Screens that are not built (yet) are simply not registered:
// pushing them does nothing.
namespace screens {

inline constexpr const char* HomeView = "co.velmarik.views::HomeView";
inline constexpr const char* FormView = "co.velmarik.views::FormView";
inline constexpr const char* SettingsView = "co.velmarik.views::SettingsView";
inline constexpr const char* AboutView = "co.velmarik.views::AboutView";
inline constexpr const char* PrintView = "co.velmarik.views::PrintView";
inline constexpr const char* ChartAnalyticsView = "co.velmarik.views::ChartAnalyticsView";
inline constexpr const char* CustomAppsView = "co.velmarik.views::CustomAppsView";
// The partner map goes by the name the task-app catalogue gives it.
inline constexpr const char* MapView = "views.apps.MapView";

} // namespace screens

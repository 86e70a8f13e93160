<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="home.drawer.home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="home.drawer.charts">
        <source>Charts</source>
        <translation>Charts</translation>
    </message>
    <message id="home.drawer.apps">
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message id="home.drawer.logout">
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message id="home.drawer.up">
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="home.drawer.searchPlaceholder">
        <source>Search menus</source>
        <translation>Search menus</translation>
    </message>
    <message id="home.drawer.clearSearch">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="home.button.new">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="home.button.charts">
        <source>Charts</source>
        <translation>Charts</translation>
    </message>
    <message id="home.button.apps">
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message id="home.button.map">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="home.button.settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="home.button.info">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="home.button.logout">
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message id="home.pictureRow">
        <source>Odoo Mobile</source>
        <translation>Odoo Mobile</translation>
    </message>
    <message id="home.panel.demo">
        <source>Demo account</source>
        <translation>Demo account</translation>
    </message>
    <message id="home.count">
        <source>%1 of %2 records</source>
        <translation>%1 of %2 records</translation>
    </message>
    <message id="home.empty.fixed">
        <source>Nothing to show</source>
        <translation>Nothing to show</translation>
    </message>
    <message id="home.empty.nothing">
        <source>No records found.</source>
        <translation>No records found.</translation>
    </message>
    <message id="home.empty.nothingIn">
        <source>No records found in %1.</source>
        <translation>No records found in %1.</translation>
    </message>
</context>
</TS>

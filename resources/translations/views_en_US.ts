<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="views.search.placeholder">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="views.search.search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="views.search.clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="views.search.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="engine.button.back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="engine.button.menu">
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message id="engine.button.search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="engine.button.ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="engine.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="engine.button.lookup">
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message id="engine.button.lookupfield">
        <source>Choose %1</source>
        <translation>Choose %1</translation>
    </message>
    <message id="engine.field.required">
        <source>required</source>
        <translation>required</translation>
    </message>
    <message id="engine.number.invalid">
        <source>This is not a number. Type it like %1.</source>
        <translation>This is not a number. Type it like %1.</translation>
    </message>
</context>
</TS>

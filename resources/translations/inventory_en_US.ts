<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="inventory.list">
        <source>Draft inventories</source>
        <translation>Draft inventories</translation>
    </message>
    <message id="inventory.new">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="inventory.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="inventory.namePrompt">
        <source>Inventory name</source>
        <translation>Inventory name</translation>
    </message>
    <message id="inventory.date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="inventory.next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="inventory.lines">
        <source>Lines</source>
        <translation>Lines</translation>
    </message>
    <message id="inventory.column.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="inventory.column.location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="inventory.column.qty">
        <source>Qty</source>
        <translation>Qty</translation>
    </message>
    <message id="inventory.column.uom">
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message id="inventory.column.counted">
        <source>Counted</source>
        <translation>Counted</translation>
    </message>
    <message id="inventory.remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="inventory.count">
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message id="inventory.locationPrompt">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="inventory.clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="inventory.chooseLocation">
        <source>Choose a location</source>
        <translation>Choose a location</translation>
    </message>
    <message id="inventory.location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="inventory.productPrompt">
        <source>Product, EAN-13 or reference</source>
        <translation>Product, EAN-13 or reference</translation>
    </message>
    <message id="inventory.showKeypad">
        <source>Keypad</source>
        <translation>Keypad</translation>
    </message>
    <message id="inventory.hideKeypad">
        <source>Hide keypad</source>
        <translation>Hide keypad</translation>
    </message>
    <message id="inventory.changeLocation">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="inventory.changeProduct">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="inventory.confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
</TS>

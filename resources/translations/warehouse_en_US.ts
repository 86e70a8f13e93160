<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="warehouse.incoming">
        <source>Incoming Shipments</source>
        <translation>Incoming Shipments</translation>
    </message>
    <message id="warehouse.delivery">
        <source>Delivery Orders</source>
        <translation>Delivery Orders</translation>
    </message>
    <message id="warehouse.internal">
        <source>Internal Moves</source>
        <translation>Internal Moves</translation>
    </message>
    <message id="warehouse.search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="warehouse.column.picking">
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message id="warehouse.column.origin">
        <source>Origin</source>
        <translation>Origin</translation>
    </message>
    <message id="warehouse.column.partner">
        <source>Partner</source>
        <translation>Partner</translation>
    </message>
    <message id="warehouse.column.date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="warehouse.column.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="warehouse.column.qty">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="warehouse.column.moveQty">
        <source>To process</source>
        <translation>To process</translation>
    </message>
    <message id="warehouse.column.uom">
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message id="warehouse.column.source">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="warehouse.column.destination">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="warehouse.column.location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="warehouse.process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="warehouse.moves">
        <source>Moves</source>
        <translation>Moves</translation>
    </message>
    <message id="warehouse.lineDone">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="warehouse.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="warehouse.qty">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="warehouse.moveQty">
        <source>To process</source>
        <translation>To process</translation>
    </message>
    <message id="warehouse.source">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="warehouse.destination">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="warehouse.sourceSearch">
        <source>Source location</source>
        <translation>Source location</translation>
    </message>
    <message id="warehouse.destinationSearch">
        <source>Destination location</source>
        <translation>Destination location</translation>
    </message>
    <message id="warehouse.nothingToProcess">
        <source>Nothing to process</source>
        <translation>Nothing to process</translation>
    </message>
</context>
</TS>

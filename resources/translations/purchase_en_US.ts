<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button.createnew">
        <source>Create new</source>
        <translation>Create new</translation>
    </message>
    <message id="purchase.add">
        <source>New order</source>
        <translation>New order</translation>
    </message>
    <message id="purchase.search">
        <source>Search orders</source>
        <translation>Search orders</translation>
    </message>
    <message id="purchase.orders">
        <source>Purchase orders</source>
        <translation>Purchase orders</translation>
    </message>
    <message id="purchase.column.number">
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message id="purchase.column.date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="purchase.column.supplier">
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message id="purchase.column.state">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="purchase.addLine">
        <source>Add line</source>
        <translation>Add line</translation>
    </message>
    <message id="purchase.productSearch">
        <source>Product name or code</source>
        <translation>Product name or code</translation>
    </message>
    <message id="purchase.supplier">
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message id="purchase.confirmCreate">
        <source>Create order</source>
        <translation>Create order</translation>
    </message>
    <message id="purchase.lines">
        <source>Lines</source>
        <translation>Lines</translation>
    </message>
    <message id="purchase.lineList">
        <source>Order lines</source>
        <translation>Order lines</translation>
    </message>
    <message id="purchase.productList">
        <source>Products</source>
        <translation>Products</translation>
    </message>
    <message id="purchase.column.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="purchase.column.qty">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="purchase.column.uom">
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message id="purchase.column.price">
        <source>Unit price</source>
        <translation>Unit price</translation>
    </message>
    <message id="purchase.column.subtotal">
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message id="purchase.column.name">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="purchase.column.code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="purchase.column.onHand">
        <source>On hand</source>
        <translation>On hand</translation>
    </message>
    <message id="purchase.column.forecast">
        <source>Forecast</source>
        <translation>Forecast</translation>
    </message>
    <message id="purchase.step.qty">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="purchase.step.price">
        <source>Unit price</source>
        <translation>Unit price</translation>
    </message>
    <message id="purchase.step.date">
        <source>Planned date</source>
        <translation>Planned date</translation>
    </message>
    <message id="purchase.wizard.lines">
        <source>Lines</source>
        <translation>Lines</translation>
    </message>
    <message id="purchase.wizard.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="purchase.wizard.price">
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message id="purchase.wizard.qty">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="purchase.wizard.date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="purchase.wizard.confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="pos.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="pos.incomingShipment">
        <source>Incoming shipment</source>
        <translation>Incoming shipment</translation>
    </message>
</context>
</TS>

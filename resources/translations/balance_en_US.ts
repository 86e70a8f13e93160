<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="charts.balance.product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="charts.balance.location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="charts.balance.account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="charts.balance.partner">
        <source>Partner</source>
        <translation>Partner</translation>
    </message>
    <message id="charts.balance.partner.hint">
        <source>None chosen: every partner</source>
        <translation>None chosen: every partner</translation>
    </message>
    <message id="charts.balance.inverted">
        <source>Credit counts as in</source>
        <translation>Credit counts as in</translation>
    </message>
    <message id="charts.balance.startDate">
        <source>First day</source>
        <translation>First day</translation>
    </message>
    <message id="charts.balance.endDate">
        <source>Until (not included)</source>
        <translation>Until (not included)</translation>
    </message>
    <message id="charts.balance.moves">
        <source>Stock moves</source>
        <translation>Stock moves</translation>
    </message>
    <message id="charts.balance.stock">
        <source>Stock level</source>
        <translation>Stock level</translation>
    </message>
    <message id="charts.balance.stockVirtual">
        <source>Planned stock</source>
        <translation>Planned stock</translation>
    </message>
    <message id="charts.balance.minStock">
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message id="charts.balance.maxStock">
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message id="charts.balance.balance">
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message id="charts.balance.balanceIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="charts.balance.balanceOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
</context>
</TS>

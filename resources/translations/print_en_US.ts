<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="print.title">
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message id="print.preview">
        <source>Report preview</source>
        <translation>Report preview</translation>
    </message>
    <message id="print.button.open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="print.button.share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="print.button.print">
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message id="about.caption">
        <source>A mobile client for the Odoo ERP server, versions 6.1, 7.0 and 8.0.</source>
        <translation>A mobile client for the Odoo ERP server, versions 6.1, 7.0 and 8.0.</translation>
    </message>
    <message id="about.version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="about.button.faq">
        <source>Frequently asked questions</source>
        <translation>Frequently asked questions</translation>
    </message>
    <message id="about.button.privacy">
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
    <message id="about.button.store">
        <source>Rate the app in the store</source>
        <translation>Rate the app in the store</translation>
    </message>
    <message id="about.button.mail">
        <source>Mail the support</source>
        <translation>Mail the support</translation>
    </message>
    <message id="info.button.back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="charts.menu.title">
        <source>Chart &amp; Analytics</source>
        <translation>Chart &amp; Analytics</translation>
    </message>
    <message id="charts.menu.back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="charts.menu.categories">
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message id="charts.menu.opening">
        <source>Opening chart...</source>
        <translation>Opening chart...</translation>
    </message>
    <message id="charts.category.purchase">
        <source>Purchase</source>
        <translation>Purchase</translation>
    </message>
    <message id="charts.category.purchase.description">
        <source>Purchases by supplier, product and category</source>
        <translation>Purchases by supplier, product and category</translation>
    </message>
    <message id="charts.category.sale">
        <source>Sales</source>
        <translation>Sales</translation>
    </message>
    <message id="charts.category.sale.description">
        <source>Dashboard, order monitor and sales rankings</source>
        <translation>Dashboard, order monitor and sales rankings</translation>
    </message>
    <message id="charts.category.stock">
        <source>Warehouse</source>
        <translation>Warehouse</translation>
    </message>
    <message id="charts.category.stock.description">
        <source>Inventory value and stock levels</source>
        <translation>Inventory value and stock levels</translation>
    </message>
    <message id="charts.category.accounting">
        <source>Accounting</source>
        <translation>Accounting</translation>
    </message>
    <message id="charts.category.accounting.description">
        <source>Dashboard and account move analytics</source>
        <translation>Dashboard and account move analytics</translation>
    </message>
    <message id="charts.toolbar.back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="charts.toolbar.refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="charts.toolbar.filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="charts.filter.title">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="charts.filter.confirm">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="charts.filter.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="charts.filter.startDate">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="charts.filter.endDate">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="charts.filter.limit">
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message id="charts.card.options">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="charts.card.collapse">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="charts.card.save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="charts.card.share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="charts.card.pngFilter">
        <source>PNG images (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message id="charts.group.none">
        <source>Undefined</source>
        <translation>Undefined</translation>
    </message>
    <message id="charts.ranking.title">
        <source>Ranking</source>
        <translation>Ranking</translation>
    </message>
    <message id="charts.ranking.history">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="charts.ranking.second">
        <source>Breakdown</source>
        <translation>Breakdown</translation>
    </message>
    <message id="charts.stock.title">
        <source>Stock value by category</source>
        <translation>Stock value by category</translation>
    </message>
    <message id="charts.stock.products">
        <source>Products by quantity</source>
        <translation>Products by quantity</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="customapp.title">
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message id="customapp.back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="customapp.heading">
        <source>Task apps</source>
        <translation>Task apps</translation>
    </message>
    <message id="customapp.category.purchase">
        <source>Purchase</source>
        <translation>Purchase</translation>
    </message>
    <message id="customapp.category.purchase.description">
        <source>Purchase order entry</source>
        <translation>Purchase order entry</translation>
    </message>
    <message id="customapp.category.sale">
        <source>Sales</source>
        <translation>Sales</translation>
    </message>
    <message id="customapp.category.sale.description">
        <source>Customers on a map, point of sale</source>
        <translation>Customers on a map, point of sale</translation>
    </message>
    <message id="customapp.category.stock">
        <source>Warehouse</source>
        <translation>Warehouse</translation>
    </message>
    <message id="customapp.category.stock.description">
        <source>Picking and physical inventory</source>
        <translation>Picking and physical inventory</translation>
    </message>
    <message id="customapp.purchaseorder">
        <source>Purchase Order</source>
        <translation>Purchase Order</translation>
    </message>
    <message id="customapp.purchaseorder.description">
        <source>Draft purchase orders and their lines</source>
        <translation>Draft purchase orders and their lines</translation>
    </message>
    <message id="customapp.map">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="customapp.map.description">
        <source>Partners on a map, customer profiles</source>
        <translation>Partners on a map, customer profiles</translation>
    </message>
    <message id="customapp.pointofsale">
        <source>Point of Sale</source>
        <translation>Point of Sale</translation>
    </message>
    <message id="customapp.pointofsale.description">
        <source>Products and incoming shipments at the counter (preview)</source>
        <translation>Products and incoming shipments at the counter (preview)</translation>
    </message>
    <message id="customapp.warehousemanagement">
        <source>Warehouse Management</source>
        <translation>Warehouse Management</translation>
    </message>
    <message id="customapp.warehousemanagement.description">
        <source>Incoming, outgoing and internal pickings</source>
        <translation>Incoming, outgoing and internal pickings</translation>
    </message>
    <message id="customapp.physicalinventory">
        <source>Physical Inventory</source>
        <translation>Physical Inventory</translation>
    </message>
    <message id="customapp.physicalinventory.description">
        <source>Count stock by location</source>
        <translation>Count stock by location</translation>
    </message>
    <message id="keypad.clear">
        <source>C</source>
        <translation>C</translation>
    </message>
    <message id="keypad.notANumber">
        <source>"%1" is not a number</source>
        <translation>"%1" is not a number</translation>
    </message>
    <message id="scan.button">
        <source>Scan a barcode</source>
        <translation>Scan a barcode</translation>
    </message>
    <message id="scan.preview.hint">
        <source>Hold a barcode in front of the camera. Tap the picture to stop.</source>
        <translation>Hold a barcode in front of the camera. Tap the picture to stop.</translation>
    </message>
    <message id="map.title">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="map.tiles.failed">
        <source>The map tiles could not be loaded: %1</source>
        <translation>The map tiles could not be loaded: %1</translation>
    </message>
    <message id="map.tiles.status">
        <source>the tile server answered %1</source>
        <translation>the tile server answered %1</translation>
    </message>
    <message id="map.tiles.notPicture">
        <source>the tile server&apos;s answer is not a picture</source>
        <translation>the tile server&apos;s answer is not a picture</translation>
    </message>
    <message id="map.tiles.noService">
        <source>no map tile service is set up</source>
        <translation>no map tile service is set up</translation>
    </message>
    <message id="map.all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="map.map">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="map.list">
        <source>List</source>
        <translation>List</translation>
    </message>
    <message id="map.search">
        <source>Search partners</source>
        <translation>Search partners</translation>
    </message>
    <message id="map.zoomIn">
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message id="map.zoomOut">
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message id="map.zoomLevel">
        <source>Zoom level</source>
        <translation>Zoom level</translation>
    </message>
    <message id="map.type">
        <source>Map type</source>
        <translation>Map type</translation>
    </message>
    <message id="map.attribution">
        <source>© OpenStreetMap contributors</source>
        <translation>© OpenStreetMap contributors</translation>
    </message>
    <message id="map.partnerList">
        <source>Partners</source>
        <translation>Partners</translation>
    </message>
    <message id="profile.map">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="profile.navigate">
        <source>Navigate</source>
        <translation>Navigate</translation>
    </message>
    <message id="profile.call">
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message id="profile.mail">
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message id="profile.phone">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="profile.mobile">
        <source>Mobile</source>
        <translation>Mobile</translation>
    </message>
    <message id="profile.fax">
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message id="profile.contact">
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message id="profile.debit">
        <source>Debit</source>
        <translation>Debit</translation>
    </message>
    <message id="profile.debitLimit">
        <source>Debit limit</source>
        <translation>Debit limit</translation>
    </message>
    <message id="profile.credit">
        <source>Credit</source>
        <translation>Credit</translation>
    </message>
    <message id="profile.creditLimit">
        <source>Credit limit</source>
        <translation>Credit limit</translation>
    </message>
    <message id="profile.none">
        <source>-</source>
        <translation>-</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="relations.image.picture">
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message id="relations.image.camera">
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message id="relations.image.pictures">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="relations.image.download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="relations.image.share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="relations.camera.none">
        <source>This device has no camera.</source>
        <translation>This device has no camera.</translation>
    </message>
    <message id="relations.camera.take">
        <source>Take photo</source>
        <translation>Take photo</translation>
    </message>
    <message id="relations.camera.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="relations.pictures.title">
        <source>Choose a picture</source>
        <translation>Choose a picture</translation>
    </message>
    <message id="relations.pictures.filter">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="relations.o2m.add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="relations.o2m.edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="relations.o2m.remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
</context>
</TS>

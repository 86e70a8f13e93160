<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="form.drawer.title">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="form.drawer.delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="form.drawer.pages">
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message id="form.drawer.actions">
        <source>Actions and reports</source>
        <translation>Actions and reports</translation>
    </message>
    <message id="form.drawer.attachments">
        <source>Attachments</source>
        <translation>Attachments</translation>
    </message>
    <message id="form.drawer.charts">
        <source>Charts</source>
        <translation>Charts</translation>
    </message>
    <message id="form.attachment.noName">
        <source>This attachment has no file name it could be saved under.</source>
        <translation>This attachment has no file name it could be saved under.</translation>
    </message>
    <message id="form.attachment.failed">
        <source>Unable to save %1: %2</source>
        <translation>Unable to save %1: %2</translation>
    </message>
    <message id="prompt.delete">
        <source>Do you want to delete</source>
        <translation>Do you want to delete</translation>
    </message>
    <message id="form.button.options">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="form.button.refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="form.button.save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="form.required.missing">
        <source>Please fill in the required fields:</source>
        <translation>Please fill in the required fields:</translation>
    </message>
</context>
</TS>

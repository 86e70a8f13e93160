<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="shell.login.title">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="shell.login.username">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="shell.login.password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="shell.login.login">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="shell.login.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="shell.login.settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="shell.login.info">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="shell.login.privacy">
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
    <message id="shell.settings.title">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="shell.settings.demo">
        <source>Demo account</source>
        <translation>Demo account</translation>
    </message>
    <message id="shell.settings.server">
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message id="shell.settings.serveraddress">
        <source>Server address</source>
        <translation>Server address</translation>
    </message>
    <message id="shell.settings.serverprotocol">
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message id="shell.settings.serverport">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="shell.settings.serverversion">
        <source>Server version</source>
        <translation>Server version</translation>
    </message>
    <message id="shell.settings.database">
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message id="shell.settings.username">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="shell.settings.password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="shell.settings.storepassword">
        <source>Keep the password and sign in at once</source>
        <translation>Keep the password and sign in at once</translation>
    </message>
    <message id="shell.settings.test">
        <source>Test connection</source>
        <translation>Test connection</translation>
    </message>
    <message id="shell.settings.users">
        <source>Active users: %1</source>
        <translation>Active users: %1</translation>
    </message>
    <message id="shell.settings.locale">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="shell.settings.printer">
        <source>Network printer</source>
        <translation>Network printer</translation>
    </message>
    <message id="shell.settings.printeraddress">
        <source>Printer address</source>
        <translation>Printer address</translation>
    </message>
    <message id="shell.settings.printerport">
        <source>Printer port</source>
        <translation>Printer port</translation>
    </message>
    <message id="shell.settings.testprint">
        <source>Test printer</source>
        <translation>Test printer</translation>
    </message>
    <message id="shell.settings.goserver">
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message id="shell.settings.goprinter">
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
    <message id="shell.settings.port.refused">
        <source>A port is a whole number from 1 to 65535: &quot;%1&quot; was not saved.</source>
        <translation>A port is a whole number from 1 to 65535: &quot;%1&quot; was not saved.</translation>
    </message>
    <message id="prompt.restartapply">
        <source>The demo account is set. Restart now and sign in to it?</source>
        <translation>The demo account is set. Restart now and sign in to it?</translation>
    </message>
</context>
</TS>

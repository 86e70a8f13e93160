<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="platform.store.damaged">
        <source>The saved settings in %1 could not be read (%2). The file was moved to %3 and the app starts with empty settings.</source>
        <translation>The saved settings in %1 could not be read (%2). The file was moved to %3 and the app starts with empty settings.</translation>
    </message>
    <message id="platform.store.notmoved">
        <source>The saved settings in %1 could not be read (%2), and the file could not be moved aside. The app starts with empty settings.</source>
        <translation>The saved settings in %1 could not be read (%2), and the file could not be moved aside. The app starts with empty settings.</translation>
    </message>
    <message id="platform.store.savefailed">
        <source>The settings could not be saved to %1 (%2). The file there was left as it was.</source>
        <translation>The settings could not be saved to %1 (%2). The file there was left as it was.</translation>
    </message>
    <message id="platform.keychain.noservice">
        <source>no secret service is available</source>
        <translation>no secret service is available</translation>
    </message>
    <message id="platform.keychain.readfailed">
        <source>The saved password could not be read from the system&apos;s secret service (%1).</source>
        <translation>The saved password could not be read from the system&apos;s secret service (%1).</translation>
    </message>
    <message id="platform.keychain.writefailed">
        <source>The password could not be saved in the system&apos;s secret service (%1). It is kept for this run only.</source>
        <translation>The password could not be saved in the system&apos;s secret service (%1). It is kept for this run only.</translation>
    </message>
    <message id="platform.keychain.removefailed">
        <source>The saved password could not be removed from the system&apos;s secret service (%1).</source>
        <translation>The saved password could not be removed from the system&apos;s secret service (%1).</translation>
    </message>
</context>
</TS>

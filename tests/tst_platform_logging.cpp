/*
 * Checks which severities each logging area lets through, by default and under QT_LOGGING_RULES.
 * The default check runs in this process. The rules check starts the same executable again with
 * ODOO_LOGGING_PROBE set, and main then prints one line per area instead of running the tests.
 * Both walk the kAreas table.
 */
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

using CategoryFn = const QLoggingCategory& (*)();

struct Area
{
    const char* name;
    CategoryFn category;
};

// The row order is also the order of the lines the probe prints, so a new area needs a line at the
// same position in the expected text below.
const Area kAreas[] = {
    {"odoo.app", lcApp},     {"odoo.net", lcNet},       {"odoo.store", lcStore}, {"odoo.ui", lcUi},
    {"odoo.platform", lcPlatform}, {"odoo.charts", lcCharts}, {"odoo.apps", lcApps},
};

// One line per area: "<name> <debug> <info> <warning>" as 0/1.
QByteArray describeAreas()
{
    QByteArray out;
    for (const Area& area : kAreas) {
        const QLoggingCategory& c = area.category();
        out += QByteArray(c.categoryName()) + ' ' + (c.isDebugEnabled() ? '1' : '0') + ' '
               + (c.isInfoEnabled() ? '1' : '0') + ' ' + (c.isWarningEnabled() ? '1' : '0') + '\n';
    }
    return out;
}

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void areas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kAreas)); ++i)
            QTest::newRow(kAreas[i].name) << QString::fromLatin1(kAreas[i].name) << i;
    }
    void areas()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        const QLoggingCategory& category = kAreas[index].category();
        QCOMPARE(QString::fromLatin1(category.categoryName()), name);
        // Quiet unless asked: warnings and above only.
        QVERIFY(!category.isDebugEnabled());
        QVERIFY(!category.isInfoEnabled());
        QVERIFY(category.isWarningEnabled());
        QVERIFY(category.isCriticalEnabled());
    }

    void switchedOnPerAreaWithQtLoggingRules()
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ODOO_LOGGING_PROBE", "1");
        // Each rule flips one severity of one area and leaves the rest alone: odoo.net gains debug
        // but not info, giving "1 0 1", and odoo.ui loses its warnings, giving "0 0 0".
        env.insert("QT_LOGGING_RULES", "odoo.net.debug=true;odoo.apps.info=true;odoo.ui.warning=false");
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        const QByteArray expected = "odoo.app 0 0 1\n"
                                    "odoo.net 1 0 1\n"
                                    "odoo.store 0 0 1\n"
                                    "odoo.ui 0 0 0\n"
                                    "odoo.platform 0 0 1\n"
                                    "odoo.charts 0 0 1\n"
                                    "odoo.apps 0 1 1\n";
        QCOMPARE(probe.readAllStandardOutput(), expected);
    }
};

int main(int argc, char* argv[])
{
    // The defaults are under test: no rules from outside.
    if (qEnvironmentVariableIsEmpty("ODOO_LOGGING_PROBE")) {
        // Qt reads these while QCoreApplication is constructed, so they must go before that. The
        // probe keeps them, since their effect is what it reports.
        qunsetenv("QT_LOGGING_RULES");
        qunsetenv("QT_LOGGING_CONF");
    }
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("ODOO_LOGGING_PROBE")) {
        fputs(describeAreas().constData(), stdout);
        return 0;
    }
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_logging.moc"

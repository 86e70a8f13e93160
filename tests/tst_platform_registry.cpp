/*
 * Exercises the shared class registry through its public calls: factories go in under a name,
 * objects come out by that name, and the checks cover parent, type and lifetime of what comes out.
 * Since the registry is a single instance, entries outlive a test function, so init() takes the
 * three test names out again before each one. Counted and g_alive make destruction visible, which
 * is how the mismatch test shows that an object of the wrong type is deleted and not leaked. The
 * platform's own table goes in with the last test.
 */
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/PlaceholderView.h"
#include "platform/View.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using platform::ClassRegistry;

namespace {

// Counted objects alive at the moment. A test that leaves one behind does not disturb the next,
// because init() sets this back to 0.
int g_alive = 0;

class Counted : public QObject
{
    Q_OBJECT
public:
    explicit Counted(QObject* parent = nullptr)
        : QObject(parent)
    {
        ++g_alive;
    }
    ~Counted() override { --g_alive; }
};

} // namespace

class TestPlatformRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ClassRegistry::instance().unregisterClass("test.widgets::Label");
        ClassRegistry::instance().unregisterClass("test.objects::Counted");
        ClassRegistry::instance().unregisterClass("test.objects::Null");
        g_alive = 0;
    }

    void createsByNameWithTheParent()
    {
        ClassRegistry::instance().registerTable({
            {"test.widgets::Label", platform::factoryOf<QLabel>()},
            {"test.objects::Counted", [](QWidget* parent) -> QObject* { return new Counted(parent); }},
        });
        QWidget parent;
        QVERIFY(ClassRegistry::instance().contains("test.widgets::Label"));
        QObject* created = ClassRegistry::instance().create("test.widgets::Label", &parent);
        QVERIFY(qobject_cast<QLabel*>(created));
        // The stack widget owns the label and deletes it at the end of the function. The Counted
        // below is made without a parent, so the test deletes it itself.
        QCOMPARE(created->parent(), &parent);

        auto* counted = ClassRegistry::instance().createAs<Counted>("test.objects::Counted");
        QVERIFY(counted);
        QCOMPARE(g_alive, 1);
        delete counted;
    }

    void unknownNamesGiveNull_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "co.velmarik.views::NoSuchView";
        QTest::newRow("empty") << "";
        // Names match as exact text: neither another case nor a bare prefix of a class name may
        // find a class.
        QTest::newRow("case differs") << "co.velmarik.views::placeholderview";
        QTest::newRow("package only") << "co.velmarik.views";
    }

    void unknownNamesGiveNull()
    {
        QFETCH(QString, name);
        QVERIFY(!ClassRegistry::instance().contains(name));
        QCOMPARE(ClassRegistry::instance().create(name), nullptr);
        QCOMPARE(ClassRegistry::instance().createAs<QWidget>(name), nullptr);
    }

    void createAsOfAnotherTypeGivesNullAndDropsTheObject()
    {
        ClassRegistry::instance().registerClass("test.objects::Counted",
                                                [](QWidget* parent) -> QObject* { return new Counted(parent); });
        // Has to be announced before the call that warns. An announced message that does not
        // arrive fails the test, so the warning is required here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("test.objects::Counted.*made a .*Counted where a platform::View"));
        QCOMPARE(ClassRegistry::instance().createAs<platform::View>("test.objects::Counted"), nullptr);
        // The factory took the count from 0 to 1, and the test got no pointer to delete, so
        // createAs() itself must have brought it back to 0.
        QCOMPARE(g_alive, 0);
    }

    void aFactoryGivingNullIsNull()
    {
        ClassRegistry::instance().registerClass("test.objects::Null", [](QWidget*) -> QObject* { return nullptr; });
        // A name counts as known once it has a factory, whatever that factory returns.
        QVERIFY(ClassRegistry::instance().contains("test.objects::Null"));
        QCOMPARE(ClassRegistry::instance().createAs<QObject>("test.objects::Null"), nullptr);
    }

    void aLaterRegistrationReplacesTheFactory()
    {
        ClassRegistry::instance().registerClass("test.widgets::Label", platform::factoryOf<QWidget>());
        // A QLabel is a QWidget but not the reverse, so the cast below fails if the first factory
        // were still in use.
        ClassRegistry::instance().registerClass("test.widgets::Label", platform::factoryOf<QLabel>());
        std::unique_ptr<QObject> created(ClassRegistry::instance().create("test.widgets::Label"));
        QVERIFY(qobject_cast<QLabel*>(created.get()));
    }

    void registerAllClassesFillsThePlatformTable()
    {
        platform::registerAllClasses();
        platform::registerAllClasses(); // a second call changes nothing
        const QStringList names = ClassRegistry::instance().names();
        QCOMPARE(names.count(QString::fromLatin1(platform::PlaceholderView::className)), 1);
        std::unique_ptr<platform::View> view(
            ClassRegistry::instance().createAs<platform::View>(platform::PlaceholderView::className));
        QVERIFY(qobject_cast<platform::PlaceholderView*>(view.get()));
    }
};

QTEST_MAIN(TestPlatformRegistry)
#include "tst_platform_registry.moc"

// The about screen (descriptor, store and mail links per platform) and the
// FAQ and privacy pages it opens.

#include "EngineFixtures.h"
#include "PlatformFixtures.h"

#include "BuildSettings.h"
#include "Main.h"
#include "components/buttons/BaseButton.h"
#include "platform/CallLater.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/UrlOpener.h"
#include "views/AboutView.h"
#include "views/FAQView.h"
#include "views/PrivacyPolicyView.h"
#include "views/SettingsView.h"
#include "components/MobileSwitchInput.h"

#include <QAccessible>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <functional>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

// Drives the real application object and window against faked services and checks what the about
// screen and its two HTML pages show, open and report. A local Fixture in each test puts a device
// in place, starts the application, then builds the window, and views are reached through that
// window's navigator. Taps and pushes are followed by a settle step, because active view and
// geometry are read only after the transition has ended. URLs that would leave the application
// land in a recorder list that the tests compare with the expected links. Tests with several cases
// take their rows from a matching _data slot.
Q_DECLARE_METATYPE(platform::DeviceInfo)

using testsupport::runFrames;

namespace {

// Puts itself in as the platform's URL opener for its lifetime and keeps the URLs in the order
// they arrive. The installed lambda holds this object's address, so the recorder has to stay where
// it was built.
struct ScopedUrlRecorder
{
    ScopedUrlRecorder()
    {
        platform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // An empty opener replaces the lambda, which would otherwise point at a destroyed recorder.
    ~ScopedUrlRecorder() { platform::setUrlOpener({}); }
    QList<QUrl> opened;
};

// The device comes in by value, so the changes go to a copy and the result can be passed straight
// to Fixture or ScopedDevice.
platform::DeviceInfo withDescriptor(platform::DeviceInfo device, const QString& name, const QString& version,
                                    const QString& label)
{
    device.appName = name;
    device.appVersion = version;
    device.appVersionLabel = label;
    return device;
}

// Members are destroyed in reverse order, so the device, the recorder, the store and the fakes all
// outlive the window and the application, which the destructor has already released by then.
struct Fixture
{
    testsupport::ScopedServiceFakes fakes;
    testsupport::TemporaryStore tmp;
    ScopedUrlRecorder urls;
    std::unique_ptr<testsupport::ScopedDevice> deviceScope;
    std::unique_ptr<Main> app;
    std::unique_ptr<testsupport::EngineApp> ui;

    // The order matters: the device is in place before Main is made and started, and the calls
    // that start() leaves pending are run before the window is built on top of it.
    explicit Fixture(const platform::DeviceInfo& device = testsupport::linuxDevice())
    {
        deviceScope = std::make_unique<testsupport::ScopedDevice>(device);
        app = std::make_unique<Main>(nullptr, tmp.path());
        app->start();
        drain();
        ui = std::make_unique<testsupport::EngineApp>();
    }
    ~Fixture()
    {
        // The window goes first, and calls still pending are run while the application object
        // exists. The default locale and the resource locale chain are shared by the whole
        // process, so they are put back for the next test.
        ui.reset();
        drain();
        app.reset();
        QLocale::setDefault(QLocale::c());
        platform::resources::setLocaleChain({QStringLiteral("en_US")});
    }
    void drain()
    {
        // Ten rounds at most, so a call that keeps scheduling another one cannot hang the test.
        // The loop ends early once nothing is pending.
        for (int i = 0; i < 10 && platform::pendingCalls() > 0; ++i)
            runFrames();
    }
    platform::Navigator* navigator() { return ui->window().navigator(); }
    void settle()
    {
        // Ends the running transition instead of waiting for it, then runs two frames. Layout
        // requests still queued for any object are delivered last, so that sizes and positions
        // read afterwards are up to date.
        navigator()->finishTransition();
        runFrames(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // The about screen with the given links in place of the build's.
    AboutView* pushAbout(const QString& android, const QString& ios, const QString& mail)
    {
        // The factory writes to this local by reference, which is how the caller gets the view
        // that the navigator shows. The links are set inside the factory, before the navigator
        // receives the view.
        AboutView* made = nullptr;
        navigator()->pushView([&](QWidget* parent) -> platform::View* {
            made = new AboutView(parent);
            made->storeUrlAndroid = android;
            made->storeUrlIos = ios;
            made->supportMail = mail;
            return made;
        });
        settle();
        return made;
    }
    // A different address for each platform, so a test can tell from the opened URL which store
    // was chosen.
    AboutView* pushAbout() { return pushAbout(QStringLiteral("https://play.example/odoo"), QStringLiteral("https://apps.example/odoo"), QStringLiteral("support@example.com")); }
    void tap(QWidget* widget)
    {
        // Settling after the tap lets a view pushed or popped by it become the active one before
        // the caller looks.
        ui->tap(widget);
        settle();
    }
};

// Decodes the file as UTF-8 for comparison with what a page holds. A path that cannot be opened
// gives an empty string.
QString resourceText(const char* path)
{
    QFile file(QString::fromLatin1(path));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the one named
// before the suffix. No state is kept in the class, so tests do not depend on their order.
class TestShellInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, when the local Fixture has already been
    // destroyed.
    void cleanup() { testsupport::flushDeletes(); }

    void aboutShowsTheApplicationDescriptor_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("versionShown");
        QTest::newRow("with a version label") << QStringLiteral("beta") << QStringLiteral("Version 2.4.1 beta");
        // Without a label the text must end at the number, with no trailing space: "2.4.1" gives
        // "Version 2.4.1", while "2.4.1" with "beta" gives "Version 2.4.1 beta".
        QTest::newRow("without a version label") << QString() << QStringLiteral("Version 2.4.1");
    }

    void aboutShowsTheApplicationDescriptor()
    {
        QFETCH(QString, label);
        QFETCH(QString, versionShown);
        Fixture f(withDescriptor(testsupport::androidDevice(), QStringLiteral("Field Sales"), QStringLiteral("2.4.1"), label));
        {
            // A view that was only constructed has no name or version yet, even with the device in
            // place, so the values checked below are filled in after construction. The block
            // destroys this view before the real one is pushed.
            AboutView unmade;
            QCOMPARE(unmade.appInfoName(), QString());
            QCOMPARE(unmade.appInfoVersion(), QString());
        }
        AboutView* about = f.pushAbout();
        QCOMPARE(about->appInfoName(), QStringLiteral("Field Sales"));
        QCOMPARE(about->appInfoVersion(), QStringLiteral("2.4.1"));
        QCOMPARE(about->appInfoVersionLabel(), label);
        QCOMPARE(about->nameDisplay()->text(), QStringLiteral("Field Sales"));
        QCOMPARE(about->versionDisplay()->text(), versionShown);
        QCOMPARE(about->title(), QString());
        QVERIFY(about->actionBarVisible());
        // The about screen is never destroyed by policy, unlike the pages it opens, which use
        // Auto.
        QCOMPARE(about->destructionPolicy(), platform::View::DestructionPolicy::Never);
    }

    void theBuildsDescriptorByDefault()
    {
        // Uses the platform's own desktop device rather than a test one, so the descriptor has to
        // come from the build settings.
        Fixture f(platform::desktopDevice());
        AboutView* about = f.pushAbout();
        QCOMPARE(about->appInfoName(), QString::fromUtf8(BuildSettings::appName));
        QCOMPARE(about->appInfoVersion(), QString::fromUtf8(BuildSettings::appVersion));
        QCOMPARE(about->appInfoVersionLabel(), QString::fromUtf8(BuildSettings::appVersionLabel));
        // Constructed directly because pushAbout() overwrites the three links, which would hide
        // their defaults.
        AboutView fromBuild;
        QCOMPARE(fromBuild.storeUrlAndroid, QString::fromUtf8(BuildSettings::storeUrlAndroid));
        QCOMPARE(fromBuild.storeUrlIos, QString::fromUtf8(BuildSettings::storeUrlIos));
        QCOMPARE(fromBuild.supportMail, QString::fromUtf8(BuildSettings::supportMail));
    }

    void storeAndMailLinksOpenInTheSystem_data()
    {
        // A DeviceInfo can be a column type because it is declared as a metatype above the
        // fixtures.
        QTest::addColumn<platform::DeviceInfo>("device");
        QTest::addColumn<QUrl>("store");
        QTest::newRow("Android: the Android store") << testsupport::androidDevice() << QUrl("https://play.example/odoo");
        QTest::newRow("iOS: the iOS store") << testsupport::iosDevice() << QUrl("https://apps.example/odoo");
        // Only Android gets the Android link; a device that is neither phone platform falls to the
        // iOS one.
        QTest::newRow("desktop: the iOS store") << testsupport::linuxDevice() << QUrl("https://apps.example/odoo");
    }

    void storeAndMailLinksOpenInTheSystem()
    {
        QFETCH(platform::DeviceInfo, device);
        QFETCH(QUrl, store);
        Fixture f(device);
        AboutView* about = f.pushAbout();

        f.tap(about->storeBtn());
        // Comparing the whole list shows that one tap opened exactly one URL. The mail link must
        // then come second, at index 1.
        QCOMPARE(f.urls.opened, QList<QUrl>{store});
        f.tap(about->mailBtn());
        QCOMPARE(f.urls.opened.size(), 2);
        QCOMPARE(f.urls.opened.at(1).scheme(), QStringLiteral("mailto"));
        QCOMPARE(f.urls.opened.at(1).toString(), QStringLiteral("mailto:support@example.com"));
        // Opening a link leaves the about screen active, since nothing is pushed.
        QCOMPARE(f.navigator()->activeView(), about);
    }

    void linksThatAreNotSetOpenNothing()
    {
        Fixture f(testsupport::androidDevice());
        // The iOS link is set while the Android one is empty, so this also shows that an Android
        // device does not fall back to the other store.
        AboutView* about = f.pushAbout(QString(), QStringLiteral("https://apps.example/odoo"), QString());
        QVERIFY(!about->storeBtn()->isEnabled());
        QVERIFY(!about->mailBtn()->isEnabled());
        // Clicks are sent straight to the buttons, so a disabled button has to open nothing even
        // when click() is called on it.
        about->storeBtn()->click();
        about->mailBtn()->click();
        QVERIFY(f.urls.opened.isEmpty());
    }

    void pagesShowTheirHtmlAndGoBackToAbout_data()
    {
        QTest::addColumn<bool>("faq");
        QTest::addColumn<QString>("heading");
        QTest::newRow("FAQ") << true << QStringLiteral("Frequently asked questions");
        QTest::newRow("privacy policy") << false << QStringLiteral("Privacy policy");
    }

    void pagesShowTheirHtmlAndGoBackToAbout()
    {
        QFETCH(bool, faq);
        QFETCH(QString, heading);
        Fixture f(withDescriptor(testsupport::linuxDevice(), QStringLiteral("Odoo Mobile"), QStringLiteral("1.0.0"), QString()));
        // A QPointer turns null if the view is deleted, so the check after the tap can tell
        // whether the about screen survived being covered.
        QPointer<AboutView> about = f.pushAbout();
        // Facts that change while the about screen is covered are not read again.
        testsupport::ScopedDevice later(withDescriptor(testsupport::linuxDevice(), QStringLiteral("Other"), QStringLiteral("9.9"), QStringLiteral("rc")));

        f.tap(faq ? about->faqBtn() : about->privacyBtn());
        auto* page = qobject_cast<HtmlPageView*>(f.navigator()->activeView());
        QVERIFY(page);
        // Both casts are compared with the flag, so the page must be the expected kind and not the
        // other: for FAQ the first gives true and the second false.
        QCOMPARE(bool(qobject_cast<FAQView*>(page)), faq);
        QCOMPARE(bool(qobject_cast<PrivacyPolicyView*>(page)), !faq);
        QVERIFY(about);

        const QString html = resourceText(faq ? FAQView::resource : PrivacyPolicyView::resource);
        // Looking for the heading first keeps the next comparison from passing on two empty
        // strings.
        QVERIFY(html.contains(QLatin1String("<h2>") + heading + QLatin1String("</h2>")));
        QCOMPARE(page->src(), html);
        // The same HTML goes through a separate document, so both sides are plain text made by the
        // same rules and markup plays no part.
        QTextDocument expected;
        expected.setHtml(html);
        QCOMPARE(page->mainText()->toPlainText(), expected.toPlainText());
        QVERIFY(page->mainText()->toPlainText().startsWith(heading));
        QVERIFY(page->mainText()->isVisible());
        QCOMPARE(page->title(), QString());
        QVERIFY(!page->actionBarVisible());
        QCOMPARE(page->destructionPolicy(), platform::View::DestructionPolicy::Auto);
        QVERIFY(page->backOverlayBtn()->isVisible());

        f.tap(page->backOverlayBtn());
        QCOMPARE(f.navigator()->activeView(), about.data());
        // The second device is still in place here, so a fresh read would give "Other", "9.9" and
        // "rc" instead of these values.
        QCOMPARE(about->appInfoName(), QStringLiteral("Odoo Mobile"));
        QCOMPARE(about->appInfoVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(about->appInfoVersionLabel(), QString());
    }

    // At a phone's and a desktop's size the back button sits beside the
    // text, never over it, also with the text scrolled; both are inside the
    // window, and the text needs no sideways scrolling.
    void pagesKeepTheirTextClearOfTheBackButton_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QSize>("size");
        // Two sizes with two pages each make four rows, tagged like "FAQ 360x640".
        for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
            const QByteArray at = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow("FAQ " + at) << QString::fromLatin1(FAQView::className) << size;
            QTest::newRow("privacy " + at) << QString::fromLatin1(PrivacyPolicyView::className) << size;
        }
    }

    void pagesKeepTheirTextClearOfTheBackButton()
    {
        QFETCH(QString, className);
        QFETCH(QSize, size);
        Fixture f;
        f.ui->window().resize(size);
        f.ui->window().show();
        // Visibility and final geometry can be relied on only once the window is really on screen,
        // so the page is pushed after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&f.ui->window()));
        QVERIFY(f.navigator()->pushView(className));
        f.settle();
        auto* page = qobject_cast<HtmlPageView*>(f.navigator()->activeView());
        QVERIFY(page);
        QWidget* window = &f.ui->window();
        // Maps a widget's rectangle to window coordinates, so that widgets with different parents
        // can be compared.
        const auto inWindow = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        const QRect button = inWindow(page->backOverlayBtn());
        // The viewport is the area where the text is painted, without the browser's frame and
        // scroll bars.
        const QRect text = inWindow(page->mainText()->viewport());
        QVERIFY(window->rect().contains(button));
        QVERIFY(window->rect().contains(text));
        // Touching edges are allowed: a button at x 0 with width 40 covers pixels 0 to 39 and does
        // not intersect text that starts at x 40.
        QVERIFY2(!button.intersects(text), qPrintable(QStringLiteral("button %1,%2 %3x%4 over the text from y %5")
                                                          .arg(button.x()).arg(button.y()).arg(button.width())
                                                          .arg(button.height()).arg(text.y())));
        // Keeps the layout from meeting the checks above by squeezing the button below its
        // preferred width.
        QVERIFY(page->backOverlayBtn()->width() >= page->backOverlayBtn()->sizeHint().width());
        QVERIFY(!page->mainText()->horizontalScrollBar()->isVisible());

        // What the window shows where the button is: the button, not text.
        page->mainText()->verticalScrollBar()->setValue(page->mainText()->verticalScrollBar()->maximum() / 2);
        // childAt() returns the innermost widget at the point, which may be a child of the button,
        // so a descendant counts as well.
        QVERIFY(page->childAt(page->backOverlayBtn()->geometry().center()) == page->backOverlayBtn()
                || page->backOverlayBtn()->isAncestorOf(page->childAt(page->backOverlayBtn()->geometry().center())));
    }

    // A screen reader finds the page text under the window, named by the
    // page's heading, and reads all of it.
    void pagesAreReadByAScreenReader_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("heading");
        QTest::newRow("FAQ") << QString::fromLatin1(FAQView::className) << QStringLiteral("Frequently asked questions");
        QTest::newRow("privacy") << QString::fromLatin1(PrivacyPolicyView::className) << QStringLiteral("Privacy policy");
    }

    void pagesAreReadByAScreenReader()
    {
        QFETCH(QString, className);
        QFETCH(QString, heading);
        Fixture f;
        f.ui->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.ui->window()));
        QVERIFY(f.navigator()->pushView(className));
        f.settle();
        auto* page = qobject_cast<HtmlPageView*>(f.navigator()->activeView());
        QVERIFY(page);

        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&f.ui->window());
        QVERIFY(root);
        QAccessibleInterface* found = nullptr;
        // Searches depth first for the node whose object is the text widget. Once found is set,
        // the remaining calls return at once, and the limit of 40 levels ends the search in a tree
        // that loops back on itself. It is a std::function so that it can call itself by name.
        const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
            if (!node || found || depth > 40)
                return;
            if (node->object() == page->mainText()) {
                found = node;
                return;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(root, 0);
        QVERIFY2(found, "the page text is not among the window's accessible objects");
        QVERIFY(!found->state().invisible);
        QCOMPARE(found->text(QAccessible::Name), heading);

        QTextDocument expected;
        // The page's real type picks the resource, so one test body serves both rows.
        expected.setHtml(resourceText(qobject_cast<FAQView*>(page) ? FAQView::resource : PrivacyPolicyView::resource));
        QAccessibleTextInterface* text = found->textInterface();
        QVERIFY(text);
        const QString read = text->text(0, text->characterCount());
        // Runs of whitespace become single spaces on both sides, so differences in how paragraph
        // breaks are reported do not matter.
        QCOMPARE(read.simplified(), expected.toPlainText().simplified());
        // A phrase expected in both pages, which also rules out a match between two empty texts.
        QVERIFY(read.contains(QStringLiteral("credential store")));
    }

    // The pages name the password option as the settings screen does.
    void pagesNameThePasswordOptionAsTheSettingsDo()
    {
        Fixture f;
        QVERIFY(f.navigator()->pushView(QString::fromLatin1(SettingsView::className)));
        f.settle();
        auto* settings = qobject_cast<SettingsView*>(f.navigator()->activeView());
        QVERIFY(settings);
        // The wording is taken from the live settings screen, so renaming the option there without
        // changing the pages makes this test fail.
        const QString option = settings->storepasswordInput()->promptLabel()->text();
        // With an empty label the search below would accept a bare "turn on ".
        QVERIFY(!option.isEmpty());
        for (const char* resource : {FAQView::resource, PrivacyPolicyView::resource}) {
            QTextDocument page;
            page.setHtml(resourceText(resource));
            const QString text = page.toPlainText().simplified();
            QVERIFY2(text.contains(QStringLiteral("turn on ") + option), resource);
            // Each option the page names in italics is one the settings show.
            const QRegularExpression italic(QStringLiteral("<i>(.*?)</i>"), QRegularExpression::DotMatchesEverythingOption);
            // Works on the raw HTML, because the plain text has lost the tags. The lazy group
            // stops at the nearest closing tag and may span a line break, which simplified() then
            // turns into a space.
            for (auto match = italic.globalMatch(resourceText(resource)); match.hasNext();) {
                const QString named = match.next().captured(1).simplified();
                // Italic text that does not mention a password, in any letter case, is skipped;
                // the rest must equal the option exactly.
                if (named.contains(QLatin1String("password"), Qt::CaseInsensitive))
                    QCOMPARE(named, option);
            }
        }
    }

    void linksInAPageOpenInTheSystem()
    {
        Fixture f;
        QVERIFY(f.navigator()->pushView(QString::fromLatin1(FAQView::className)));
        f.settle();
        auto* page = qobject_cast<FAQView*>(f.navigator()->activeView());
        QVERIFY(page);
        const QString before = page->mainText()->toPlainText();
        const QUrl link(QStringLiteral("https://www.odoo.com/documentation/8.0/"));
        // Makes sure that the link is one the page really contains, since the signal below is
        // emitted by hand and would accept any URL.
        QVERIFY(page->src().contains(link.toString()));
        Q_EMIT page->mainText()->anchorClicked(link);
        QCOMPARE(f.urls.opened, QList<QUrl>{link});
        // The unchanged text and the empty source show that the browser did not try to load the
        // link itself.
        QCOMPARE(page->mainText()->toPlainText(), before);
        QCOMPARE(page->mainText()->source(), QUrl());
    }

    void onlyThePrivacyPageKeepsTheIosPadding_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("padded");
        QTest::newRow("FAQ hides its action bar when made") << QString::fromLatin1(FAQView::className) << false;
        QTest::newRow("privacy hides it in its own creation step") << QString::fromLatin1(PrivacyPolicyView::className) << true;
        QTest::newRow("about keeps its action bar") << QString::fromLatin1(AboutView::className) << true;
    }

    void onlyThePrivacyPageKeepsTheIosPadding()
    {
        QFETCH(QString, className);
        QFETCH(bool, padded);
        Fixture f(testsupport::iosDevice(QStringLiteral("7.0.4")));
        // With a padding of zero the padded and unpadded rows would expect the same value and the
        // test would prove nothing.
        QVERIFY(f.app->iosPaddingTop() > 0);
        QVERIFY(f.navigator()->pushView(className));
        f.settle();
        auto* view = qobject_cast<OdooView*>(f.navigator()->activeView());
        QVERIFY(view);
        // Confirms that the name produced the right view. Only the part after the last "::" is
        // compared, so "a::B" gives "B", and a name without a namespace is kept whole.
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), className.section(QLatin1String("::"), -1));
        // The FAQ row expects exactly 0.0, the other two the application's full top padding.
        QCOMPARE(view->paddingTop(), padded ? f.app->iosPaddingTop() : 0.0);
    }
};

QTEST_MAIN(TestShellInfo)
#include "tst_shell_info.moc"

/*
 * Checks a chart screen with its toolbars and card, from number labels up to picture files on
 * disk. Tests that need navigation build a ShellApp, push a small chart view into it and click its
 * real buttons, while simpler ones use a bare card, panel or toolbar. Several clicks only queue
 * their work, so a test first asserts that nothing has happened, then steps one frame and looks
 * again. The save and share hooks and the documents folder are static and outlive a test, so they
 * are reset after every one.
 */
#include "ShellHomeTestSupport.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/FilterToolbar.h"
#include "components/OdooChartView.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACChartData.h"
#include "platform/Units.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

using shelltest::ShellApp;
using shelltest::settle;

namespace {

// A chart screen with a filter input and one chart stand-in, counting its
// refresh steps.
class SampleChartView : public OdooChartView
{
public:
    explicit SampleChartView(QWidget* parent = nullptr)
        : OdooChartView(parent)
        , input(new QLabel(QStringLiteral("input")))
        , chart(new QLabel(QStringLiteral("chart")))
    {
        // The minimum size gives the chart label a real area, so the card around it has a picture
        // to take in the save and share tests.
        chart->setMinimumSize(200, 150);
        setFilterContent({input});
        mainChartCard()->setTitle(QStringLiteral("Sample"));
        mainChartCard()->setContent({chart});
    }
    // Goes up once per refreshData() call, which lets a test tell a queued refresh (count
    // unchanged) from one that has run.
    int refreshes = 0;
    QLabel* input;
    QLabel* chart;

protected:
    void refreshData() override
    {
        ++refreshes;
        // The override itself returns the screen to "chart". After a confirm, filterStates() sees
        // the panel closed and the blur gone only once this has run.
        setCurrentState(QStringLiteral("chart"));
    }
};

// Picks the entry by position, so it depends on the catalogue's order: titleFromEntry() expects
// index 5 to be "Sales Rank by Customer". Inserting an entry before it breaks those rows, though
// the title code is unchanged.
CatalogueEntry salesByCustomer()
{
    return ACChartData::entries().at(5);
}

bool isPng(const QByteArray& bytes)
{
    // Compares the full eight-byte PNG signature, so a file that merely carries a .png name does
    // not pass.
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

// A JPEG stream opens with the start-of-image marker and a JFIF segment.
bool isJpeg(const QByteArray& bytes)
{
    // Three bytes are compared: the two of the start-of-image marker and the FF that begins the
    // next marker, whichever segment that is.
    return bytes.startsWith("\xff\xd8\xff");
}

QImage decoded(const QByteArray& bytes)
{
    QImage image;
    // The result is not checked here. Bytes that cannot be decoded leave a null image of size 0 by
    // 0, which then fails the callers' size comparisons.
    image.loadFromData(bytes);
    return image;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row.
class TestChartsFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected labels use a comma for grouping, as in "1,000", so the locale is fixed
        // rather than taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    // Runs after every test function and data row, also after a failed check. The hooks set by
    // tests capture local variables by reference, and the documents folder points into a temporary
    // directory deleted with its test, so neither may stay in place for the next test.
    void cleanup()
    {
        Card::setSaveFileFunction(nullptr);
        Card::setShareImageFunction(nullptr);
        Main::setDocumentsFolder(QString());
    }

    void valueLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("small") << 999.0 << "999";
        // The limit is exclusive: exactly 1000 is still written in full, and the "k" form starts
        // above it.
        QTest::newRow("a thousand is not above a thousand") << 1000.0 << "1,000";
        QTest::newRow("thousands") << 1234.0 << "1k";
        QTest::newRow("thousands rounded") << 45600.0 << "46k";
        // The unit is chosen before rounding: 999999 is not above a million, so it is divided by a
        // thousand, and 999.999 rounds to 1,000 with the "k" kept.
        QTest::newRow("just below a million") << 999999.0 << "1,000k";
        QTest::newRow("a million itself") << 1000000.0 << "1,000k";
        QTest::newRow("millions") << 3400000.0 << "3m";
        QTest::newRow("thousand millions") << 7200000000.0 << "7b";
        // There is no unit above "b", so the number in front simply grows and gets its own
        // grouping: 12345000000000 / 1000000000 = 12,345.
        QTest::newRow("very large") << 12345000000000.0 << "12,345b";
        QTest::newRow("negative thousands") << -7200.0 << "-7k";
        // Halves round away from zero: -2.5 becomes -3, not -2.
        QTest::newRow("negative millions") << -2500000.0 << "-3m";
        QTest::newRow("negative small") << -999.0 << "-999";
        QTest::newRow("fraction") << 12.6 << "13";
        // Rounding must not leave a minus sign on zero.
        QTest::newRow("negative fraction near zero") << -0.4 << "0";
    }

    void valueLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(OdooChartView::valueLabelFunction(value), label);
    }

    // The value axis covers the values and 0 and labels its ticks like the
    // values, each label once.
    void valueAxis()
    {
        // The caller owns the axis that makeValueAxis() returns, hence the unique_ptr. The lowest
        // value here is 1200, yet the axis must still reach down to 0.
        std::unique_ptr<QCategoryAxis> axis(OdooChartView::makeValueAxis(1200, 8700));
        QVERIFY(axis->min() <= 0);
        QVERIFY(axis->max() >= 8700);
        const QStringList labels = axis->categoriesLabels();
        QVERIFY(labels.size() >= 3);
        QCOMPARE(labels.first(), QString("0"));
        // The last label may carry a zero-width space, invisible on screen, so it is stripped
        // before the text is compared.
        QCOMPARE(QString(labels.last()).remove(QChar(0x200B)), OdooChartView::valueLabelFunction(axis->max()));
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        // Rounded labels never repeat: 1,500 would read "2k" like 2,000.
        std::unique_ptr<QCategoryAxis> rounded(OdooChartView::makeValueAxis(0, 1800));
        // The top value 1800 is extended to a tick at 2000. The middle tick reads "1,000" and not
        // "1k" because 1000 is not above the limit.
        QCOMPARE(rounded->categoriesLabels(), (QStringList{"0", "1,000", "2k"}));
        std::unique_ptr<QCategoryAxis> flat(OdooChartView::makeValueAxis(0, 0));
        // With both ends at 0 the axis must still span something, otherwise it would have no
        // length to draw on.
        QVERIFY(flat->max() > flat->min());
        std::unique_ptr<QCategoryAxis> negative(OdooChartView::makeValueAxis(-3000, 500));
        QVERIFY(negative->min() <= -3000);
        QVERIFY(negative->max() >= 500);
    }

    void titleFromEntry_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("title");
        QTest::newRow("catalogue entry") << OdooChartView::chartData(salesByCustomer())
                                         << "Sales Rank by Customer";
        // For a list the title comes from the first element; the invalid variant after it must not
        // disturb that.
        QTest::newRow("variant list") << QVariant(QVariantList{QVariant::fromValue(salesByCustomer()), QVariant()})
                                      << "Sales Rank by Customer";
        QTest::newRow("entry without label") << OdooChartView::chartData(CatalogueEntry(QJsonObject{{"name", "x"}}))
                                             << "Chart & Analytics";
        QTest::newRow("no data") << QVariant() << "Chart & Analytics";
        QTest::newRow("empty list") << QVariant(QJsonArray()) << "Chart & Analytics";
    }

    void titleFromEntry()
    {
        QFETCH(QVariant, data);
        QFETCH(QString, title);
        ShellApp shell("6.1");
        SampleChartView* made = nullptr;
        // The navigator builds the view through this factory, so the lambda also stores the
        // pointer for the checks below. It stays null if the factory is never called.
        QVERIFY(shell.navigator()->pushView(
            [&made](QWidget* parent) -> platform::View* { return made = new SampleChartView(parent); }, data));
        shell.navigator()->finishTransition();
        QVERIFY(made);
        QCOMPARE(made->title(), title);
        QCOMPARE(made->toolbar()->title(), title);
        QVERIFY(!made->actionBarVisible());
        QCOMPARE(made->destructionPolicy(), platform::View::DestructionPolicy::Never);
        settle();
        QVERIFY(made->toolbar()->vHeight() > 0);
        QCOMPARE(made->toolbar()->vHeight(), made->toolbar()->height());
    }

    // Filter opens the panel over the blurred charts; cancel closes it with
    // no refresh; confirm and the toolbar's refresh run the refresh step on
    // the next frame.
    void filterStates()
    {
        ShellApp shell("6.1");
        auto* view = shell.push<SampleChartView>();
        settle();
        QCOMPARE(view->currentState(), QString("chart"));
        QVERIFY(view->toolbar()->isVisible());
        QVERIFY(!view->filterToolbar()->isVisible());
        QCOMPARE(view->chartAreaBlur(), 0.0);
        QCOMPARE(view->filterToolbar()->content(), QList<QWidget*>{view->input});
        QCOMPARE(view->filterToolbar()->toolbar(), (QList<QWidget*>{view->cancelBtn(), view->confirmBtn()}));

        view->toolbar()->filterBtn()->click();
        QCOMPARE(view->currentState(), QString("filter"));
        QVERIFY(!view->toolbar()->isVisible());
        QVERIFY(view->filterToolbar()->isVisible());
        QCOMPARE(view->filterToolbar()->geometry(), view->contentsRect());
        QCOMPARE(view->chartAreaBlur(), 150.0);
        QVERIFY(view->blurCover()->isVisible());
        // The cover's picture must be as large as the area it hides, or part of the charts would
        // show unblurred.
        QCOMPARE(view->blurCover()->pixmap().size(), view->contentsRect().size());

        view->cancelBtn()->click();
        QCOMPARE(view->currentState(), QString("chart"));
        QCOMPARE(view->chartAreaBlur(), 0.0);
        QVERIFY(!view->blurCover()->isVisible());
        // Gives a refresh queued by mistake the chance to run. Without this step a count of 0
        // would prove nothing, since refreshes are deferred anyway.
        settle();
        QCOMPARE(view->refreshes, 0);

        view->setFilterBlur(300);
        view->toolbar()->filterBtn()->click();
        QCOMPARE(view->chartAreaBlur(), 300.0);
        view->confirmBtn()->click();
        // Still 0 right after the click: confirm only queues the refresh, and the next runFrame()
        // carries it out.
        QCOMPARE(view->refreshes, 0);
        platform::runFrame();
        QCOMPARE(view->refreshes, 1);
        QCOMPARE(view->currentState(), QString("chart"));
        QCOMPARE(view->chartAreaBlur(), 0.0);

        QSignalSpy refresh(view->toolbar(), &ChartToolbar::requestRefresh);
        view->toolbar()->refreshBtn()->click();
        QCOMPARE(refresh.count(), 1);
        platform::runFrame();
        QCOMPARE(view->refreshes, 2);
        QCOMPARE(view->currentState(), QString("chart"));

        // An unknown state name is ignored and the current state stays.
        view->setCurrentState(QStringLiteral("nonsense"));
        QCOMPARE(view->currentState(), QString("chart"));
    }

    void toolbarBackPopsItsScreen()
    {
        ShellApp shell("6.1");
        auto* view = shell.push<SampleChartView>();
        // The shell's own first screen plus the pushed one.
        QCOMPARE(shell.navigator()->length(), 2);
        view->toolbar()->backChartBtn()->click();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 1);
        // A toolbar outside a screen does nothing.
        ChartToolbar loose;
        loose.backChartBtn()->click();
        loose.filterBtn()->click();
    }

    void panelAndCardPlaceTheirElementsInOrder()
    {
        FilterToolbar panel;
        auto* a = new QLabel("a");
        auto* b = new QLabel("b");
        auto* ok = new BaseButton("ok");
        panel.setContent({a, b});
        panel.setToolbar({ok});
        QCOMPARE(a->parentWidget(), panel.contentGroup());
        QCOMPARE(ok->parentWidget(), panel.toolbarGroup());
        auto* layout = panel.contentGroup()->layout();
        QCOMPARE(layout->indexOf(a), 0);
        QCOMPARE(layout->indexOf(b), 1);
        panel.setContent({b});
        QCOMPARE(panel.content(), QList<QWidget*>{b});
        // Elements left out of the new list are taken out of the layout, not just dropped from
        // content().
        QCOMPARE(layout->indexOf(a), -1);
        panel.setContent({});
        QVERIFY(panel.content().isEmpty());

        Card card;
        auto* c1 = new QLabel("1");
        auto* c2 = new QLabel("2");
        card.setContent({c1, c2});
        QCOMPARE(c1->parentWidget(), card.contentGroup());
        QCOMPARE(card.contentGroup()->layout()->indexOf(c2), 1);
    }

    void cardOptionStates()
    {
        Card card;
        card.resize(300, 200);
        // isVisible() is false for children of a hidden window, so the card has to be shown before
        // the button checks mean anything.
        card.show();
        QCOMPARE(card.currentState(), QString("normal"));
        QVERIFY(card.optionBtn()->isVisible());
        QVERIFY(!card.saveBtn()->isVisible());
        card.optionBtn()->click();
        QCOMPARE(card.currentState(), QString("option"));
        QVERIFY(!card.optionBtn()->isVisible());
        QVERIFY(card.saveBtn()->isVisible());
        QVERIFY(card.shareBtn()->isVisible());
        card.collapseOptionBtn()->click();
        QCOMPARE(card.currentState(), QString("normal"));
        QVERIFY(card.optionBtn()->isVisible());

        QSignalSpy changed(&card, &Card::optionButtonVisibleChanged);
        card.setOptionButtonVisible(false);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!card.optionBtn()->isVisible());
        // Setting the same value again must not emit the signal, so the count stays at 1.
        card.setOptionButtonVisible(false);
        QCOMPARE(changed.count(), 1);
        card.setOptionButtonVisible(true);
        QVERIFY(card.optionBtn()->isVisible());
        QCOMPARE(changed.count(), 2);
    }

    // Save: back to "normal", and on the next frame the card's picture, PNG
    // at 300 dpi, goes to the save dialog as "chart.png".
    void saveHandsThePictureToTheDialog()
    {
        ShellApp shell("6.1");
        auto* view = shell.push<SampleChartView>();
        settle();
        Card* card = view->mainChartCard();
        QByteArray saved;
        QString suggested;
        int calls = 0;
        Card::setSaveFileFunction([&](const QByteArray& content, const QString& name, QWidget*) {
            saved = content;
            suggested = name;
            ++calls;
        });
        card->optionBtn()->click();
        card->saveBtn()->click();
        QCOMPARE(card->currentState(), QString("normal"));
        QCOMPARE(calls, 0);
        platform::runFrame();
        QCOMPARE(calls, 1);
        QCOMPARE(suggested, QString("chart.png"));
        QVERIFY(isPng(saved));
        const QImage image = decoded(saved);
        // The picture is enlarged from screen to print resolution. At 96 dpi the scale is 3.125,
        // so a card of 400 by 200 would give 1250 by 625 pixels.
        const qreal scale = 300.0 / platform::Units::applicationDpi();
        QCOMPARE(image.size(), (QSizeF(card->size()) * scale).toSize());
        // Images store their resolution per metre: 300 / 0.0254 = 11811.02, rounded to 11811.
        QCOMPARE(image.dotsPerMeterX(), qRound(300 / 0.0254));
        QCOMPARE(image.dotsPerMeterY(), qRound(300 / 0.0254));
        // The card's white face is in the picture.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 4), QColor(Qt::white));
    }

    // The default save opens the save dialog without waiting for it; the
    // file the user accepts gets the picture.
    void saveDialogWritesTheChosenFile()
    {
        QTemporaryDir dir;
        Main::setDocumentsFolder(dir.path());
        ShellApp shell("6.1");
        auto* view = shell.push<SampleChartView>();
        settle();
        // Called directly and with no save hook set, so the card takes its default path and the
        // dialog exists as soon as save() returns.
        view->mainChartCard()->save();
        auto* dialog = shell.window.findChild<QFileDialog*>(QStringLiteral("chartSaveDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QString("chart.png"));
        const QString target = QDir(dir.path()).filePath("picked.png");
        dialog->selectFile(target);
        // accept() is protected in QFileDialog, so it is reached through the meta-object system.
        // The call runs at once, and the file must be complete when it returns.
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(isPng(file.readAll()));
        // The dialog may be deleted later from the event loop, so this polls instead of checking
        // once.
        QTRY_VERIFY(!shell.window.findChild<QFileDialog*>(QStringLiteral("chartSaveDialog")));
    }

    // Share writes "chart.jpg" in the documents folder (replacing the one
    // there, JPEG bytes as the name says, the card on white) and hands it
    // to shareImage.
    void shareWritesTheFileAndHandsItOn()
    {
        QTemporaryDir dir;
        Main::setDocumentsFolder(dir.path());
        const QString path = QDir(dir.path()).filePath("chart.jpg");
        {
            // The inner scope closes the old file, which puts its bytes on disk before the share
            // replaces them.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older picture, longer than nothing at all");
        }
        ShellApp shell("6.1");
        auto* view = shell.push<SampleChartView>();
        settle();
        QStringList shared;
        Card::setShareImageFunction([&](const QString& file) { shared << file; });
        Card* card = view->mainChartCard();
        card->optionBtn()->click();
        card->shareBtn()->click();
        QCOMPARE(card->currentState(), QString("normal"));
        QVERIFY(shared.isEmpty());
        platform::runFrame();
        QCOMPARE(shared, QStringList{path});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(isJpeg(bytes));
        QCOMPARE(QImageReader::imageFormat(path), QByteArray("jpeg"));
        const QImage image = decoded(bytes);
        QCOMPARE(image.size(), card->snapshot().size());
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(image.dotsPerMeterX(), qRound(300 / 0.0254));
        // The new picture must be the only file in the folder, with no temporary one left beside
        // it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.jpg"});

        // Without a hook of its own the card hands the file to the
        // application object, which keeps it.
        Card::setShareImageFunction(nullptr);
        QSignalSpy sharedSignal(card, &Card::shared);
        QCOMPARE(card->share(), path);
        QCOMPARE(sharedSignal.count(), 1);
    }

    // A folder that cannot take the file: nothing is shared.
    void shareIntoAnUnwritablePlace()
    {
        QTemporaryDir dir;
        // A folder stands where the picture should go.
        QVERIFY(QDir(dir.path()).mkpath("chart.jpg"));
        Main::setDocumentsFolder(dir.path());
        Card card;
        card.resize(200, 100);
        int calls = 0;
        Card::setShareImageFunction([&](const QString&) { ++calls; });
        // With a directory in the file's place the write fails. share() reports this through an
        // empty path, and the hook must not be called.
        QCOMPARE(card.share(), QString());
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestChartsFrame)
#include "tst_charts_frame.moc"

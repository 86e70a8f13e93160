// The prompt and the hint of the input pop-ups: every pop-up shows a
// field's label and help as plain text, the prompt in bold, and hides the
// hint while there is none.

#include "EngineFixtures.h"

#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileM2OInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// One pop-up made the way its field widget makes it, with its two labels
// and setters.
struct Popup
{
    // Sole owner of the pop-up. The label pointers and the setters' captured pointer only borrow
    // from it, so they must not be used once it is gone.
    std::unique_ptr<QWidget> widget;
    QLabel* prompt;
    QLabel* hint;
    std::function<void(const QString&)> setPrompt;
    std::function<void(const QString&)> setHint;
};

// QWidget has none of the label or setter calls, so each pop-up type gets its own instance of this
// function, and the std::function members hide the type from the test body.
template <typename Callout>
Popup make()
{
    auto* callout = new Callout;
    return {std::unique_ptr<QWidget>(callout), callout->promptLabel(), callout->hintLabel(),
            [callout](const QString& text) { callout->setPrompt(text); },
            [callout](const QString& text) { callout->setHint(text); }};
}

using Maker = Popup (*)();

} // namespace

// QFETCH and addColumn carry values through QVariant, which needs the function pointer type
// declared, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(Maker)

class TestPopupPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsShowTextAsItStands_data()
    {
        QTest::addColumn<Maker>("maker");
        QTest::addColumn<QString>("hint");
        // The table holds function addresses only, so no pop-up is built before the test function
        // has its EngineApp.
        const std::pair<const char*, Maker> popups[] = {{"date", &make<MobileDateInputCallout>},
                                                        {"many2one", &make<MobileM2OInputCallout>},
                                                        {"number", &make<MobileNumberInputCallout>},
                                                        {"selection", &make<MobileSelectionInputCallout>},
                                                        {"text", &make<MobileTextInputCallout>}};
        for (const auto& [name, maker] : popups) {
            // Two hints for each of five pop-ups give ten rows, named like "date, markup".
            QTest::addRow("%s, markup", name) << maker << QStringLiteral("<b>Cable</b> <5m> & plug");
            QTest::addRow("%s, plain", name) << maker << QStringLiteral("The customer's own number");
        }
    }
    void labelsShowTextAsItStands()
    {
        QFETCH(Maker, maker);
        QFETCH(QString, hint);
        // Declared before the pop-up, so the pop-up is destroyed first.
        testsupport::EngineApp app;
        Popup popup = maker();

        QCOMPARE(popup.prompt->objectName(), QStringLiteral("promptLabel"));
        QCOMPARE(popup.hint->objectName(), QStringLiteral("hintLabel"));
        // isHidden() reads the label's own flag; isVisible() would be false throughout, because
        // the pop-up itself is never shown here.
        QVERIFY(popup.hint->isHidden());

        const QString prompt = QStringLiteral("<i>Due</i> date & time");
        popup.setPrompt(prompt);
        popup.setHint(hint);
        for (QLabel* label : {popup.prompt, popup.hint}) {
            // text() returns the string as it was set even when a label renders it as markup, so
            // the format needs a check of its own.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->wordWrap());
        }
        QCOMPARE(popup.prompt->text(), prompt);
        QVERIFY(popup.prompt->font().bold());
        QCOMPARE(popup.hint->text(), hint);
        QVERIFY(!popup.hint->font().bold());
        QVERIFY(!popup.hint->isHidden());

        // A field without help: the hint goes again.
        popup.setHint(QString());
        QVERIFY(popup.hint->isHidden());
        QCOMPARE(popup.hint->text(), QString());
        // Hiding must not stick: the next non-empty hint shows the label again.
        popup.setHint(hint);
        QVERIFY(!popup.hint->isHidden());
    }
};

QTEST_MAIN(TestPopupPrompt)
#include "tst_engine_popupprompt.moc"

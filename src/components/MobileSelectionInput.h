#pragma once

#include "components/MobileInputBase.h"

class BaseButton;
class MobileSelectionInputCallout;

// The selection field widget. Shows the label of its key among the
// [key, label] pairs of oeFieldInfo's `selection` and edits it in its list
// pop-up, opened one frame after a tap on `lookupBtn` (disabled while
// isReadonly). A committed row becomes the value, marks the widget modified
// and emits change() one frame later; OK with no row chosen, Cancel and a
// press outside change nothing.
//
// After a fill `data` holds the server's key (a text or a whole number, or
// false); after an edit the chosen [key, label] pair. `selectedValue` is the
// key as text, `value` the key as the server typed it (false without one).
class MobileSelectionInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(QString selectedValue READ selectedValue WRITE setSelectedValue)
    Q_PROPERTY(QJsonValue value READ value)

public:
    static constexpr const char* className = "co.velmarik.components::MobileSelectionInput";

    explicit MobileSelectionInput(QWidget* parent = nullptr);
    ~MobileSelectionInput() override;

    // A key (text or whole number) is looked up among the pairs, by its text
    // form; the last pair that matches gives the label. A key no pair has
    // shows as its own text. A pair shows its label. A value that counts as
    // false clears the choice. Other values (a fractional number, an object)
    // change nothing.
    void setData(const QJsonValue& value) override;

    QString selectedValue() const { return m_selectedValue; }
    // Stores the text and sets data to it, so the label follows.
    void setSelectedValue(const QString& key);

    // The chosen key as the server gave it (a number stays a number, a
    // text a text); false while nothing is chosen.
    QJsonValue value() const;

    // Also names the lookup button for screen readers.
    void setPrompt(const QString& prompt) override;

    BaseButton* lookupBtn() const { return m_lookupBtn; }
    // The pop-up editor, made on first use.
    MobileSelectionInputCallout* callout() const;

    // The key of the choice (value()).
    QJsonValue serverValue() const override;

protected:
    void fieldInfoChanged() override;

private:
    void choose(const QJsonValue& key, const QString& label);
    void applyKey(const QJsonValue& key);
    void openEditor();
    void editorClosed(bool commit, const QVariant& data);

    QString m_selectedValue;
    QJsonValue m_key = false;
    BaseButton* m_lookupBtn;
    mutable MobileSelectionInputCallout* m_callout = nullptr;
};

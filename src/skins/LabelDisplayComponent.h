#pragma once

#include <QWidget>

class QLabel;

// One line of text inside a skin: a text field (no wrap, not editable, not
// selectable) that takes its font and colour from the control the skin
// dresses. Laid out in a box, it centres the field and shortens the text to
// the box's width.
class LabelDisplayComponent : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool isTruncated READ isTruncated)

public:
    explicit LabelDisplayComponent(QWidget* parent = nullptr);
    ~LabelDisplayComponent() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    // The text field; its text is the shown (possibly shortened) text.
    QLabel* textField() const { return m_field; }
    // The text shown now.
    QString shownText() const;
    bool isTruncated() const;

    // The size of the whole text in the field's font.
    QSizeF preferredSize() const;
    // The field's baseline, from the top of the component.
    qreal baseline() const;

    // Lays the field out in a box of bw by bh pixels: centred, the text
    // shortened to fit bw. Returns the field's rectangle in the box.
    QRectF layoutIn(qreal bw, qreal bh);
    // The field's rectangle of the last layout.
    QRectF fieldRect() const { return m_fieldRect; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void commitText();

    QLabel* m_field;
    QString m_text;
    QRectF m_fieldRect;
};

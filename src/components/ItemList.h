#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QListView>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QScrollArea> // for users that name scroll areas through this header
#include <climits>
#include <functional>

class IconItemRenderer;
class ItemListModel;

// A vertical list with single selection over a list of items (JSON values),
// scrolled kinetically by drag (QScroller) with overshoot past both ends, by
// the wheel and by the keyboard.
//
// The list is a model/view list: the items live in a list model and one row
// renderer (an IconItemRenderer, or a subclass chosen by the owner) draws
// every visible row in turn, so a row costs its item and its height, not a
// widget tree. Row heights are the renderer's heightForWidth for the item,
// kept until the item or the width changes.
//
// The list places its rows itself, one under the other from the running
// sum of their heights, instead of QListView's layout (which goes over
// every row whenever rows are added): added rows are measured alone, and a
// layout that changes no shown row draws nothing again.
//
// A new item list is compared with the one shown: items appended to the
// same items insert only the new rows, a shorter list that keeps its start
// removes only the rows past its end, and changed items redraw only their
// rows. A tap on a row selects it and emits change(); a selection set by
// code emits only selectedIndexChanged().
//
// Each row is accessible as a list item named by its title, message (and
// whatever a renderer adds to its accessible name).
//
// Subclasses learn of every change of the vertical position (overshoot
// included) through verticalPositionChanged().
class ItemList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QJsonArray dataProvider READ dataProvider WRITE setDataProvider NOTIFY dataProviderChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString labelField READ labelField WRITE setLabelField)

public:
    using ItemFunction = std::function<QString(const QJsonValue& item)>;
    using RendererFactory = std::function<IconItemRenderer*(QWidget* parent)>;

    explicit ItemList(QWidget* parent = nullptr);
    ~ItemList() override;

    // The items as an array (built on each call).
    QJsonArray dataProvider() const;
    void setDataProvider(const QJsonArray& items);
    // items of which the first appendedFrom are known to be the items shown
    // (a dataset's next page, see OdooDataset::appendedFrom): when the
    // shown rows end at appendedFrom, only the items past them are looked
    // at and added, so a page costs its own rows however many are shown.
    // Otherwise (appendedFrom -1, or other rows shown) it is
    // setDataProvider(items).
    void setDataProvider(const QJsonArray& items, int appendedFrom);
    int count() const;
    QJsonValue itemAt(int index) const;

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QJsonValue selectedItem() const;

    // The row class; the default makes plain IconItemRenderers. Setting it
    // draws every row anew.
    void setItemRenderer(RendererFactory factory);
    // A renderer showing row index as the list draws it (its item, its
    // selection, the row's rectangle in the viewport), made when first asked
    // for and kept in step with the row until the row goes; null past the
    // end. It is never shown (the list draws the row); its click() acts as
    // a tap of the row, and so does a click at one of its points.
    IconItemRenderer* rendererAt(int index) const;

    // The row title of an item: the label function when one is set, else
    // the item's labelField member ("label" by default) as text, else a
    // text item itself.
    QString itemToLabel(const QJsonValue& item) const;
    ItemFunction labelFunction() const { return m_labelFunction; }
    void setLabelFunction(ItemFunction function);
    QString labelField() const { return m_labelField; }
    void setLabelField(const QString& field);

    // The vertical scroll position in pixels, overshoot included (negative
    // while pulled past the top).
    qreal verticalPosition() const { return m_position; }
    // The height of all rows together, which may be less than the view.
    int contentHeight() const;
    // The visible height.
    int visibleHeight() const;

    // The height of row index at the current width.
    int rowHeight(int index) const;

    // Taps of rows land here: by index, or by a renderer from rendererAt().
    void tapRow(int index);
    void rowTapped(IconItemRenderer* row);

    // Draws row index into painter at rect (the list's delegate calls it).
    void paintRow(QPainter* painter, const QRect& rect, int index) const;
    // The accessible text of row index.
    QString accessibleTextOf(int index) const;
    QString labelOf(int index) const;

    // The view's layout, geometry and painting over the list's own row
    // places.
    void doItemsLayout() override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void dataProviderChanged();
    void selectedIndexChanged();
    // The user selected a row.
    void change();

protected:
    // Every change of verticalPosition(), from previous to position.
    virtual void verticalPositionChanged(qreal position, qreal previous);
    // The view came down to its end by the wheel, the keys or the scroll
    // bar (not by a drag, which the scroller reports through the
    // position), or was asked to go further down while at its end.
    virtual void reachedEnd();
    // A renderer was made; subclasses hand it their functions here.
    virtual void rendererCreated(IconItemRenderer* row);
    // Asks every row to compute its texts and height again.
    void refreshRows();
    // Applies function to every renderer the list has made (the one that
    // draws and those rendererAt() gave out), then draws every row anew.
    void forEachRenderer(const std::function<void(IconItemRenderer*)>& function);

    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    QSize viewportSizeHint() const override;

private:
    IconItemRenderer* makeRenderer() const;
    IconItemRenderer* stamp() const;
    // Gives row index to renderer: item, index, selection.
    void prepare(IconItemRenderer* renderer, int index) const;
    void rowsChanged(int first, int last);
    void syncInspected();
    void relayout();
    void invalidateHeights();
    // Marks the known height of row index unknown.
    void forgetHeight(int index) const;
    // Measures every row not measured yet at the current width.
    void measureAllRows() const;
    // Brings the row places up to date.
    void placeRows() const;
    // The row whose place holds content y (clamped to the rows).
    int rowAtContentY(int y) const;
    void rewidth(int width) const;
    int layoutWidth() const;
    void setPosition(qreal position);
    void scrollBarMoved(int value);

    ItemListModel* m_model;
    // The number the drawn rows are cached under (see paintRow).
    quint64 m_looks;
    int m_selectedIndex = -1;
    RendererFactory m_factory;
    ItemFunction m_labelFunction;
    QString m_labelField = QStringLiteral("label");
    mutable QPointer<IconItemRenderer> m_stamp;
    mutable QMap<int, QPointer<IconItemRenderer>> m_inspected;
    // Row heights at m_heightWidth; -1 where not known yet.
    mutable QList<int> m_heights;
    // Per row: the width from which on its height holds (see
    // IconItemRenderer::naturalWidth).
    mutable QList<int> m_naturalWidths;
    // Where each row begins in the content, and the content's end last:
    // valid up to m_placedRows rows (rows after may have moved).
    mutable QList<int> m_tops;
    mutable int m_placedRows = 0;
    // The first row placed anew since the last layout (INT_MAX: none).
    mutable int m_redrawFrom = INT_MAX;
    mutable int m_heightWidth = -1;
    mutable int m_unknownHeights = 0;
    qreal m_position = 0;
    bool m_inScrollEvent = false;
    int m_barValue = 0;
    QPoint m_pressPos;
    int m_pressRow = -1;
};

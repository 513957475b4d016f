/*
 * Shows a finished document as one scrolling column of pages with a toolbar, an outline tree and a
 * status line. TppPagesView draws the sheets and converts between page indexes and pixel
 * positions; the window owns the document and drives the scroll bar. The scroll position is the
 * only record of the current page: GotoPage sets it, CurrentPage reads it back and updateStatus
 * displays it. Zoom changes run through applyZoom, which resizes the view and returns to the same
 * page. Pages are counted from 1 in the window and from 0 in the view.
 */
#include "platform/report/Preview.h"

#include "platform/report/Output.h"

#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zalp::report {

namespace {
constexpr int Gap = 12; // pixels around and between pages
}

// Keeps a reference to the document, not a copy, so the document must stay alive for as long as
// the view paints or measures.
class TppPagesView : public QWidget {
public:
    TppPagesView(const TppDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
        setObjectName(QStringLiteral("ppViewer"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(pal);
    }
    // At 96 dpi and zoom 1 this is about 3.78, so an A4 sheet of 210 x 297 mm takes 793 x 1122
    // pixels once truncated.
    double pxPerMm() const { return logicalDpiX() / 25.4 * zoom_; }
    void setZoom(double z) {
        zoom_ = z;
        int w = 0, h = Gap;
        for (const auto& p : doc_.pages) {
            w = std::max(w, int(p.size.width() * pxPerMm()));
            // Heights are truncated page by page here, in pageTop and in paintEvent. The three
            // must round alike, or the sheets drift away from the positions that navigation uses.
            h += int(p.size.height() * pxPerMm()) + Gap;
        }
        setFixedSize(w + 2 * Gap, std::max(h, Gap * 2));
        update();
    }
    // With A4 pages 1122 pixels high, index 0 starts at 12 and index 1 at 12 + 1122 + 12 = 1146.
    // An index past the end gives the position below the last page.
    int pageTop(int index) const {
        int y = Gap;
        for (int i = 0; i < index && i < int(doc_.pages.size()); ++i)
            y += int(doc_.pages[size_t(i)].size.height() * pxPerMm()) + Gap;
        return y;
    }
    // The gap below a page counts as part of it, and a position past the end gives the last page.
    int pageAt(int y) const {
        for (int i = 0; i < int(doc_.pages.size()); ++i)
            if (y < pageTop(i + 1))
                return i;
        return std::max(0, int(doc_.pages.size()) - 1);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRect visible = e->rect();
        const double k = pxPerMm();
        int y = Gap;
        for (const auto& page : doc_.pages) {
            const QSize sz(int(page.size.width() * k), int(page.size.height() * k));
            const QRect r(Gap, y, sz.width(), sz.height());
            // Sheets outside the exposed area are skipped, but y still moves on by their height.
            if (r.intersects(visible)) {
                p.fillRect(r.translated(3, 3), QColor(0x40, 0x40, 0x40));
                p.fillRect(r, Qt::white);
                // Keeps the page's drawing on its sheet; the clip is lifted afterwards so that the
                // next shadow can be drawn.
                p.setClipRect(r);
                PaintPage(p, page, k, r.topLeft());
                p.setClipping(false);
            }
            y += sz.height() + Gap;
        }
    }

private:
    const TppDocument& doc_;
    double zoom_ = 1.0;
};

TppPreviewWindow::TppPreviewWindow(TppDocument doc, QWidget* parent)
    : QWidget(parent), doc_(std::move(doc)) {
    setObjectName(QStringLiteral("TFrmReportBuilderPreview"));
    setWindowTitle(doc_.title.isEmpty() ? QStringLiteral("Visualização de impressão") : doc_.title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar"));
    auto add = [&](const char* name, const QString& text, auto fn) {
        QAction* a = bar->addAction(text, this, fn);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    add("PrintButton", QStringLiteral("Imprimir"), [this] {
        // The callback is read at click time, so it may be set after the window is built.
        if (OnPrint)
            return OnPrint(doc_);
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dlg(&printer, this);
        if (dlg.exec() == QDialog::Accepted)
            PrintDocument(doc_, printer);
    });
    add("PdfButton", QStringLiteral("PDF"), [this] {
        if (OnSavePdf)
            return OnSavePdf(doc_);
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                       doc_.title + QStringLiteral(".pdf"),
                                                       QStringLiteral("PDF (*.pdf)"));
        if (!f.isEmpty())
            SaveToPdf(doc_, f);
    });
    add("ExportButton", QStringLiteral("Planilha"), [this] {
        if (OnExport)
            return OnExport(doc_);
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar planilha"),
                                                       doc_.title + QStringLiteral(".xlsx"),
                                                       QStringLiteral("Excel (*.xlsx)"));
        if (!f.isEmpty())
            ExportToXlsx(doc_, f);
    });
    bar->addSeparator();
    add("FirstButton", QStringLiteral("|<"), [this] { GotoPage(1); });
    add("PriorButton", QStringLiteral("<"), [this] { GotoPage(CurrentPage() - 1); });
    pageEdit_ = new QSpinBox(bar);
    pageEdit_->setObjectName(QStringLiteral("PageNoEdit"));
    pageEdit_->setRange(1, std::max(1, doc_.PageCount()));
    bar->addWidget(pageEdit_);
    connect(pageEdit_, &QSpinBox::editingFinished, this, [this] { GotoPage(pageEdit_->value()); });
    add("NextButton", QStringLiteral(">"), [this] { GotoPage(CurrentPage() + 1); });
    add("LastButton", QStringLiteral(">|"), [this] { GotoPage(doc_.PageCount()); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("ZoomPercentageEdit"));
    // The index is cast to TppZoom, so the entries must keep the order of the enum; Custom has no
    // entry.
    zoomBox_->addItems({QStringLiteral("80 %"), QStringLiteral("100 %"),
                        QStringLiteral("Largura da página"), QStringLiteral("Página inteira")});
    bar->addWidget(zoomBox_);
    // activated comes from the user's choice alone, so setCurrentIndex in SetZoom does not call
    // back.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { SetZoom(TppZoom(i)); });
    bar->addSeparator();
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("TextSearchEdit"));
    search_->setPlaceholderText(QStringLiteral("Localizar texto"));
    search_->setMaximumWidth(180);
    bar->addWidget(search_);
    connect(search_, &QLineEdit::returnPressed, this, [this] { FindText(search_->text()); });
    add("CloseButton", QStringLiteral("Fechar"), [this] { close(); });
    layout->addWidget(bar);

    auto* split = new QSplitter(this);
    outline_ = new QTreeWidget(split);
    outline_->setObjectName(QStringLiteral("OutlineViewer"));
    outline_->setHeaderHidden(true);
    std::vector<QTreeWidgetItem*> parents;
    for (const TppOutlineEntry& e : doc_.outline) {
        // parents holds the latest item of each level above the entry. Levels 0, 1, 1, 0 give a
        // root with two children and a second root; a skipped level is filled with null, and the
        // entry then becomes a root.
        parents.resize(size_t(e.level));
        QTreeWidgetItem* item = parents.empty() || !parents.back()
                                    ? new QTreeWidgetItem(outline_)
                                    : new QTreeWidgetItem(parents.back());
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, e.page + 1);
        parents.push_back(item);
    }
    outline_->expandAll();
    outline_->setVisible(doc_.showOutline && !doc_.outline.empty());
    connect(outline_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { GotoPage(item->data(0, Qt::UserRole).toInt()); });

    scroll_ = new QScrollArea(split);
    scroll_->setObjectName(QStringLiteral("ScrollArea"));
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new TppPagesView(doc_, scroll_);
    scroll_->setWidget(view_);
    split->addWidget(outline_);
    split->addWidget(scroll_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 900});
    layout->addWidget(split, 1);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateStatus(); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    status_->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(status_);
    zoomBox_->setCurrentIndex(int(zoom_));
    // Comes last, because it uses the view, scroll area, page box and status line created above.
    applyZoom();
}

TppPreviewWindow::~TppPreviewWindow() = default;

double TppPreviewWindow::ZoomFactor() const {
    switch (zoom_) {
    case TppZoom::Percent80:
        return 0.8;
    case TppZoom::Percent100:
        return 1.0;
    case TppZoom::Custom:
        return percent_ / 100.0;
    default:
        break;
    }
    // The fitting modes measure the first page. For A4 at 96 dpi, a viewport 1000 pixels wide
    // gives (1000 - 24) / 793.7, about 1.23; a height of 700 would limit the whole page to 676 /
    // 1122.5, about 0.60. The floor of 0.1 keeps a tiny window from giving a zero or negative
    // factor.
    if (doc_.pages.empty())
        return 1.0;
    const double dpmm = logicalDpiX() / 25.4;
    const QSizeF page = doc_.pages.front().size;
    const QSize area = scroll_->viewport()->size() - QSize(2 * Gap, 2 * Gap);
    const double byWidth = area.width() / (page.width() * dpmm);
    if (zoom_ == TppZoom::PageWidth)
        return std::max(0.1, byWidth);
    return std::max(0.1, std::min(byWidth, area.height() / (page.height() * dpmm)));
}

void TppPreviewWindow::SetZoom(TppZoom zoom) {
    zoom_ = zoom;
    zoomBox_->setCurrentIndex(int(zoom));
    applyZoom();
}

void TppPreviewWindow::SetZoomPercent(int percent) {
    // percent_ counts only while the zoom is Custom, and index -1 clears the choice in the list.
    percent_ = std::clamp(percent, 10, 400);
    zoom_ = TppZoom::Custom;
    zoomBox_->setCurrentIndex(-1);
    zoomBox_->setEditText(QStringLiteral("%1 %").arg(percent_));
    applyZoom();
}

int TppPreviewWindow::FindText(const QString& text) {
    const int n = doc_.PageCount();
    if (text.isEmpty() || n == 0)
        return 0;
    const int from = CurrentPage();
    for (int k = 1; k <= n; ++k) {
        // From page 4 of 5 the order is 5, 1, 2, 3, 4: the current page comes last, so repeating a
        // search moves on to the next match.
        const int page = (from - 1 + k) % n; // 0-based, starting after the current page
        for (const QString& t : doc_.PageTexts(page))
            if (t.contains(text, Qt::CaseInsensitive)) {
                GotoPage(page + 1);
                return page + 1;
            }
    }
    return 0;
}

void TppPreviewWindow::applyZoom() {
    // Read before the resize, which shifts the pages under the scroll position; the view then
    // returns to the top of that page.
    const int page = CurrentPage();
    view_->setZoom(ZoomFactor());
    GotoPage(page);
    updateStatus();
}

void TppPreviewWindow::GotoPage(int page) {
    if (doc_.pages.empty())
        return;
    // The buttons and keys may pass page 0 or one past the end; clamping turns that into staying
    // put.
    page = std::clamp(page, 1, doc_.PageCount());
    scroll_->verticalScrollBar()->setValue(view_->pageTop(page - 1) - Gap);
    updateStatus();
}

int TppPreviewWindow::CurrentPage() const {
    if (doc_.pages.empty())
        return 0;
    // Looks one pixel inside the sheet that GotoPage lines up. For page 2 of an A4 document at 96
    // dpi and zoom 1 it scrolls to 1146 - 12 = 1134; 1134 + 13 = 1147 lies on page 2, while 1134
    // itself would still count as page 1.
    return view_->pageAt(scroll_->verticalScrollBar()->value() + Gap + 1) + 1;
}

void TppPreviewWindow::updateStatus() {
    const int page = CurrentPage();
    // The box only follows the scroll position here, so its signals are held back. An empty
    // document reports page 0, which the box shows as 1.
    pageEdit_->blockSignals(true);
    pageEdit_->setValue(std::max(1, page));
    pageEdit_->blockSignals(false);
    status_->setText(QStringLiteral("Página %1 de %2").arg(page).arg(doc_.PageCount()));
}

void TppPreviewWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (zoom_ == TppZoom::PageWidth || zoom_ == TppZoom::WholePage)
        applyZoom();
}

void TppPreviewWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown:
        GotoPage(CurrentPage() + 1);
        break;
    case Qt::Key_PageUp:
        GotoPage(CurrentPage() - 1);
        break;
    case Qt::Key_Home:
        // Without Ctrl, Home and End are consumed and do nothing.
        if (e->modifiers() & Qt::ControlModifier)
            GotoPage(1);
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier)
            GotoPage(doc_.PageCount());
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

// The window deletes itself on close, so the returned pointer is good only until then. Qt::Window
// makes it a window of its own even with a parent, and is set before showing because changing the
// flags hides a widget.
TppPreviewWindow* ShowPreview(TppDocument doc, QWidget* parent) {
    auto* w = new TppPreviewWindow(std::move(doc), parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    w->showMaximized();
    return w;
}

} // namespace zalp::report

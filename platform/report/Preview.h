#pragma once
// The print preview window: pages one below the other (continuous), zoom 80 % / 100 % /
// page width / whole page, page navigation, print, save as PDF and spreadsheet export.

#include "platform/report/Document.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace zalp::report {

class TppPagesView;

enum class TppZoom { Percent80, Percent100, PageWidth, WholePage, Custom };

class TppPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit TppPreviewWindow(TppDocument doc, QWidget* parent = nullptr);
    ~TppPreviewWindow() override;

    const TppDocument& Document() const { return doc_; }
    void SetZoom(TppZoom zoom);
    // Any percentage (the layout manager's zoom buttons step it by 5).
    void SetZoomPercent(int percent);
    // Goes to the next page (after the current one, wrapping) whose text contains `text`,
    // case-insensitive; answers the 1-based page or 0 when nothing matches.
    int FindText(const QString& text);
    TppZoom Zoom() const { return zoom_; }
    double ZoomFactor() const; // 1.0 = 100 %
    void GotoPage(int page);   // 1-based
    int CurrentPage() const;

    // Where the print/PDF/export actions go; tests replace them to avoid dialogs.
    std::function<void(const TppDocument&)> OnPrint;
    std::function<void(const TppDocument&)> OnSavePdf;
    std::function<void(const TppDocument&)> OnExport;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyZoom();
    void updateStatus();

    TppDocument doc_;
    TppZoom zoom_ = TppZoom::Percent100;
    TppPagesView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QSpinBox* pageEdit_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* status_ = nullptr;
    int percent_ = 100;
};

// Shows a document in a new, maximised preview window (deleted on close).
TppPreviewWindow* ShowPreview(TppDocument doc, QWidget* parent = nullptr);

} // namespace zalp::report

#pragma once
// The result list window: the one window in which the program lists the
// result of a query, page by page, under a title, with the arrears column
// of the arrears and forced-stop lists, subtotal rows, sorting by a clicked
// column and a row's details on a double click. A child window of the main
// window (on its own without one); ShowQuery (queries/ShowQuery.h) and the
// saved-query window hand it their results.
//
// Paging: the window moves through rFill. After a page that filled up, the
// current record is the first one after the page and the page step count
// equals the rows shown; after the last page the current record is the last
// one shown and the count is one less than the rows. 上一页 goes back from
// there by the count and one page size.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "platform/dao/Dao.h"

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class ListView;

class fPView : public QWidget {
    Q_OBJECT
public:
    // The window, made and loaded on first use and shown as a maximised
    // child of the frame; a closed window is gone, and the next use makes a
    // new one (page size 100 again).
    static fPView* Instance();
    // The window if it stands, else null.
    static fPView* Existing();
    ~fPView() override;

    // Taken right after Instance() for a hand-over: when the window was made
    // for it and the hand-over is left before Keep() (its query stopped or
    // failed before anything was listed), the window goes again, so that
    // no empty list is left open. A window that stood before stays as it was.
    class Discard {
    public:
        explicit Discard(fPView* window) : m_window(window), m_made(window && window->m_fresh) {}
        ~Discard()
        {
            if (m_window)
                m_window->m_fresh = false;
            if (m_made && !m_kept)
                delete m_window.data();
        }
        Discard(const Discard&) = delete;
        Discard& operator=(const Discard&) = delete;
        void Keep() { m_kept = true; }

    private:
        QPointer<fPView> m_window;
        bool m_made = false;
        bool m_kept = false;
    };

    // ---- the hand-over
    dao::RecordsetPtr rFill;   // the listed result
    qint16 iListSum1 = 0;      // first and last sub-item of a run of columns totalled in "列表小计："
    qint16 iListSum2 = 0;
    qint16 iListSUM = 0;       // the sub-item totalled in "列表小计："; 0: no such row
    // Which fields of rFill are hidden (index i = field i, one more than
    // there are fields); every new result shows them all again, and the
    // column picker is the one that hides them.
    QList<bool> bHideCol;

    // Both title labels and the list title.
    void setStitle(const QString& NewTitle);
    // Lists R from its first record (caption with the count, every field
    // shown, the first page); a result without records empties the rows and
    // keeps the headers. Errors go to the caller; a count that fails (a
    // query stopped, core/common/QueryRun.h) leaves the window as it was.
    // The page moves run as the person's queries: a page stopped half-way
    // shows no rows, and 下一页 reads it again.
    void doFill(bool bR, const dao::RecordsetPtr& R);
    // Rebuilds the headers and shows the first page of rFill.
    void doListFill();
    // Appends "小计:" with the totals over every record of the result (not
    // only the page on show) of every column whose field is a number type,
    // whatever its first row holds (never sub-item 1; texts that read as
    // numbers are not totalled).
    void TongJi();
    // Previews (bShow) or prints the selected rows as a table under the list
    // title; without a selected row the list printer says there is nothing.
    void DoSelPrint(bool bShow);

    QString ListTitle() const { return m_title; }
    float PageSize() const { return m_pageSize; }
    float PageStepCount() const { return m_step; }

    // ---- controls
    QLabel* LblBackColor = nullptr;
    QLabel* LblTitle[2] = {nullptr, nullptr};
    QLabel* Label1 = nullptr;
    ListView* Lvw = nullptr;
    QPushButton* cmdPrV = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdSet = nullptr;
    QPushButton* CmdToOut = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPre = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdListCount = nullptr;
    QPushButton* cmdListCol = nullptr;

    // ---- event handlers
    void cmdPrV_Click();
    void cmdPrint_Click();
    void cmdSet_Click();
    // 打印全部: the whole result in the table print preview (fPViewPrintAll.cpp).
    void cmdPrintAll_Click();
    void CmdToOut_Click();
    void cmdNext_Click();
    void cmdPre_Click();
    void cmdAll_Click();
    void cmdListCount_Click();
    void cmdListCol_Click();
    void Lvw_ColumnClick(int column);
    void Lvw_DblClick();
    void Lvw_MouseDown(Qt::MouseButton button);
    void Form_Activate();

    // As narrow and low as the window may be with every button in it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit fPView(QWidget* parent = nullptr);
    void Form_Load();
    void Form_Resize();
    void showInFrame();
    QList<QPushButton*> buttons() const;
    int rowStep() const;
    QList<QRect> buttonPlaces(int width) const;

    // The page filler and its parts (fPViewFill.cpp).
    void buildHeaders();
    // False when the person's query was stopped: no row is shown.
    bool fillPage();
    void fillRow(QTreeWidgetItem* row);
    void setSubItem(QTreeWidgetItem* row, int sub, const dao::Field& field, const QVariant& value);
    void arrears(QTreeWidgetItem* row, int sub);
    void appendSubTotal();
    bool arrearsList() const;

    QString m_title;
    bool m_fresh = true;       // made, and no hand-over kept yet
    float m_pageSize = 100;
    float m_step = 0;          // the page step count
    int m_arrearsColumn = -1;  // the column the arrears rule writes to, -1 none yet
};

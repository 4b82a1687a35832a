#include "CallLogWindow.h"

#include "CallLogModel.h"
#include "FieldMenus.h"
#include "FileDialogFolder.h"
#include "record/Calls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <numeric>

CallLogWindow::CallLogWindow(CallRecorder& recorder, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(new CallLogModel(recorder, this)), filtered_(new QSortFilterProxyModel(this)),
      table_(new QTableView(this)), filter_(new QLineEdit(this)), count_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Call log"));
    setObjectName(QStringLiteral("CallLog"));
    // Closing the main window still ends the program, this window open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    filtered_->setFilterKeyColumn(CallLogModel::Function);
    filtered_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    // Every row has the one height, so that 100000 rows lay out and scroll as fast as ten.
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    // Columns as wide as their usual texts: the function column takes the longest name.
    const QFontMetrics metrics = table_->fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    int longestName = 0;
    for (const calls::FunctionInfo& function : calls::kFunctions)
        longestName =
            std::max(longestName,
                     metrics.horizontalAdvance(QString::fromLatin1(function.name.data(), int(function.name.size()))));
    const int widths[CallLogModel::ColumnCount] = {
        7 * digit, 13 * digit, longestName + 2 * digit, 30 * digit, 11 * digit, 36 * digit, 7 * digit};
    for (int column = 0; column < CallLogModel::ColumnCount; ++column)
        columns->resizeSection(column, widths[column]);
    table_->setObjectName(QStringLiteral("CallLogTable"));

    filter_->setObjectName(QStringLiteral("CallLogFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter by function name"));
    filter_->setClearButtonEnabled(true);
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    auto* save = new QPushButton(QStringLiteral("Save as…"), this);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    copy->setObjectName(QStringLiteral("CallLogCopy"));
    save->setObjectName(QStringLiteral("CallLogSave"));
    clear->setObjectName(QStringLiteral("CallLogClear"));
    count_->setObjectName(QStringLiteral("CallLogCount"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(filter_, 1);
    bar->addWidget(copy);
    bar->addWidget(save);
    bar->addWidget(clear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(table_, 1);
    layout->addWidget(count_);

    auto* copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copyKey);

    connect(copy, &QPushButton::clicked, this, &CallLogWindow::copySelectedRows);
    connect(copyKey, &QAction::triggered, this, &CallLogWindow::copySelectedRows);
    connect(save, &QPushButton::clicked, this, &CallLogWindow::saveAs);
    connect(clear, &QPushButton::clicked, model_, &CallLogModel::clear);
    connect(filter_, &QLineEdit::textChanged, this, &CallLogWindow::filterBy);

    // Following: a new call scrolls into view while the bottom row is in view.
    QScrollBar* scroll = table_->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { following_ = value >= scroll->maximum(); });
    // The scroll waits for the event loop: a table of many rows lays itself out anew when their
    // number changes (about 0.1 ms for 50000 rows), which calls in a burst then share.
    connect(model_, &CallLogModel::changed, this, [this] {
        if (following_ && !followPending_) {
            followPending_ = true;
            QTimer::singleShot(0, this, [this] {
                followPending_ = false;
                if (following_)
                    table_->scrollToBottom();
            });
        }
        showCount();
    });

    showCount();
    resize(std::accumulate(std::begin(widths), std::end(widths), 0) + 60, 440);
}

CallLogWindow::~CallLogWindow() = default;

void CallLogWindow::offerOn(QWidget& form)
{
    auto* open = new QAction(QStringLiteral("Call log…"), &form);
    open->setObjectName(QStringLiteral("CallLogAction"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    open->setShortcutContext(Qt::WindowShortcut);
    open->setProperty(kFieldMenuEntry, true);
    form.addAction(open);
    connect(open, &QAction::triggered, this, &CallLogWindow::showAndRaise);
}

void CallLogWindow::showAndRaise()
{
    show();
    raise();
    activateWindow();
    if (following_)
        table_->scrollToBottom();
}

QString CallLogWindow::selectedRowsText() const
{
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        const QModelIndex source = table_->model() == filtered_ ? filtered_->mapToSource(index) : index;
        rows << source.row();
    }
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows)
        lines << model_->rowTexts(row).join(QLatin1Char('\t'));
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CallLogWindow::copySelectedRows() const
{
    const QString text = selectedRowsText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool CallLogWindow::saveTo(const QString& fileName, QString& error)
{
    model_->fetch();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    QTextStream out(&file);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    out.setCodec("UTF-8");
#endif
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        model_->writeCsv(out);
    else
        model_->writeScript(out);
    out.flush();
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void CallLogWindow::saveAs()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save the call log"), QDir(fileDialogFolder()).filePath(QStringLiteral("calls.txt")),
        QStringLiteral("Script, for mcp2221-run (*.txt);;CSV (*.csv);;All files (*)"));
    if (fileName.isEmpty())
        return;
    rememberFileDialogFolder(fileName);
    QString error;
    if (!saveTo(fileName, error))
        QMessageBox::critical(this, windowTitle(), QStringLiteral("%1 could not be written: %2").arg(fileName, error));
}

void CallLogWindow::filterBy(const QString& text)
{
    // Without a filter the table shows the model itself: a new call then costs one row, not a
    // pass of the filter over every row.
    filtered_->setSourceModel(text.isEmpty() ? nullptr : model_);
    filtered_->setFilterFixedString(text);
    QAbstractItemModel* shown = text.isEmpty() ? static_cast<QAbstractItemModel*>(model_) : filtered_;
    if (table_->model() != shown) {
        QItemSelectionModel* selection = table_->selectionModel();
        table_->setModel(shown);
        delete selection;
    }
    if (following_)
        table_->scrollToBottom();
}

void CallLogWindow::showCount()
{
    const int rows = model_->rowCount();
    QString text = rows == 1 ? QStringLiteral("1 call") : QStringLiteral("%1 calls").arg(rows);
    if (model_->dropped() > 0)
        text += QStringLiteral("; %1 older ones dropped").arg(model_->dropped());
    count_->setText(text);
}

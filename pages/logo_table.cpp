/*
 * Builds the three-column logo list and fills it from a memory's listing. SetUpLogoTable sets the
 * headers, widths and selection once. FillLogoTable then replaces every row on each call.
 */
#include "pages/logo_table.h"

#include <QHeaderView>
#include <algorithm>

#include "common/messages.h"
#include "pages/dialog_units.h"

namespace stampa {

int SizeColumnWidth(const QFontMetrics& metrics) {
    // Six digits (a FLASH logo reaches 127000 bytes) and the cell's margins.
    return std::max(50, metrics.horizontalAdvance(QStringLiteral("000000")) + 16);
}

void SetUpLogoTable(QTreeWidget* list) {
    list->setHeaderLabels(
        {UiText(msg::kColumnNumber), UiText(msg::kColumnName), UiText(msg::kColumnSize)});
    list->setColumnWidth(0, 30);
    list->setColumnWidth(1, 110);
    list->setColumnWidth(2, SizeColumnWidth(list->fontMetrics()));
    // The header and the grid span the whole list: "名称" takes what the
    // number and "大小" leave.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
}

void FillLogoTable(QTreeWidget* list, const MemoryListing& listing) {
    list->clear();
    const std::vector<LogoEntry>& entries = listing.entries;
    // listing.numbers is read by the same index as the entries, so it must hold at least as many
    // items.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(listing.numbers[i]),
                                          QString::fromStdString(entries[i].name),
                                          QString::number(entries[i].size)});
        // Each row's size is right-aligned, like the header set up in SetUpLogoTable.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list->addTopLevelItem(item);
    }
}

}  // namespace stampa

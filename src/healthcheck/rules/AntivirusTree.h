#pragma once

#include "healthcheck/probes/AntivirusProduct.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the antivirus row shows, built from the answers of the antivirus
// queries in their order of use: one root item, carrying the label of the
// first query that found anything, with one line per known property of each
// product; a product reported again under the same display name adds no
// lines, though it still counts.
struct AntivirusTree {
    struct QueryResult {
        QString rootLabel;
        std::vector<AntivirusProduct> products;
    };

    bool hasRoot = false;
    QString rootLabel;
    QStringList lines;        // label immediately followed by the value
    bool expanded = false;    // some query found 1 to 4 products
    int count = 0;            // products of all queries, repeats included

    // `antivirusNames` is emptied and receives the display names shown.
    static AntivirusTree build(const std::vector<QueryResult> &results, QStringList &antivirusNames);

    static const QString kRootLabel;   // "防病毒软件信息"
};

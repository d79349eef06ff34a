#include "healthcheck/rules/AntivirusTree.h"

const QString AntivirusTree::kRootLabel = QStringLiteral("防病毒软件信息");

AntivirusTree AntivirusTree::build(const std::vector<QueryResult> &results, QStringList &antivirusNames)
{
    AntivirusTree tree;
    antivirusNames.clear();
    for (const QueryResult &result : results) {
        const int n = int(result.products.size());
        if (n == 0)
            continue;
        tree.count += n;
        if (!tree.hasRoot) {
            tree.hasRoot = true;
            tree.rootLabel = result.rootLabel;
        }
        for (const AntivirusProduct &product : result.products) {
            // A product without a name cannot be told apart from others, so it
            // shows nothing (it still counts as found).
            if (product.displayName.isEmpty() || antivirusNames.contains(product.displayName))
                continue;
            antivirusNames.append(product.displayName);
            const std::pair<const char *, const QString *> properties[] = {
                {"软件名称：", &product.displayName},
                {"版本：", &product.version},
                {"生产厂商：", &product.vendor},
                {"pathToUpdateUI", &product.updateTool},
            };
            for (const auto &[label, value] : properties) {
                if (!value->isEmpty())
                    tree.lines.append(QString::fromUtf8(label) + *value);
            }
        }
        if (n <= 4)
            tree.expanded = true;
    }
    return tree;
}

/*
 * Cuts a list of ids into batches: 450 by 200 gives 200, 200 and 50.
 */
#include "app/features/vault/data/vault_repository.h"

std::vector<QStringList> vaultBatches(const QStringList& ids, int size) {
    std::vector<QStringList> out;
    // `size` must be above zero, or `i` does not advance.
    for (qsizetype i = 0; i < ids.size(); i += size) out.push_back(ids.mid(i, size));
    return out;
}

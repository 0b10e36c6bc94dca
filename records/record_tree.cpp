/*
 * Builds each row's parent link in one pass, keeping the chain of ancestor rows of the current
 * row. Each non-root row cuts that chain back to its parent and pushes itself.
 */
#include "records/record_tree.h"

namespace hc::records {

std::vector<TreeLink> linkTree(std::span<const TreeRow> rows)
{
    std::vector<TreeLink> links(rows.size());
    std::vector<int> path; // item indices from the root down
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int p = rows[i].parentIndex;
        TreeLink& link = links[i];
        if (p == -1) {
            path.clear();
        } else {
            std::size_t keep = 0;
            // The path only grows with rising row indices, so it stays ascending and can be
            // compared with the 父项索引.
            while (keep < path.size() && path[keep] < p)
                ++keep;
            if (keep < path.size() && path[keep] == p) {
                link.parent = p;
                ++keep;
            } else {
                // An orphan keeps parent −1 and so sits at the root.
                link.orphan = true;
            }
            path.resize(keep);
        }
        path.push_back(static_cast<int>(i));
    }
    return links;
}

} // namespace hc::records

#include "GlobalLinkUpdate.h"

#include <algorithm>
#include <unordered_set>

#include "browser/ServerDirectory.h"

namespace {

class PendingRemovals {
public:
    PendingRemovals(ServerDirectory& directory, GlobalLinkSink& sink) : dir_(directory), sink_(sink) {}

    void Remove(int32_t id)
    {
        int index = dir_.FindServerById(id);
        if (index == -1)
            return;
        // The first record with this id is already on its way out: the
        // next one with the same id is meant, which the directory finds
        // once the earlier removals are done.
        if (chosen_.count(index)) {
            Flush();
            index = dir_.FindServerById(id);
            if (index == -1)
                return;
        }
        chosen_.insert(index);
        indexes_.push_back(index);
    }

    void Flush()
    {
        if (indexes_.empty())
            return;
        std::vector<int32_t> rows;
        for (int index : indexes_) {
            const int32_t row = dir_.Server(index).row;
            if (row != -1)
                rows.push_back(row);
        }
        if (!rows.empty()) {
            std::sort(rows.begin(), rows.end());
            sink_.DeleteServerRows(rows);
        }
        dir_.RemoveServers(std::move(indexes_));
        indexes_.clear();
        chosen_.clear();
    }

private:
    ServerDirectory& dir_;
    GlobalLinkSink& sink_;
    std::vector<int> indexes_;
    std::unordered_set<int> chosen_;
};

}  // namespace

void ApplyGlobalMessages(ServerDirectory& directory, const std::vector<GlobalMessage>& messages,
                         GlobalLinkSink& sink)
{
    PendingRemovals removals(directory, sink);
    for (const GlobalMessage& m : messages) {
        if (m.type == GlobalMessage::Removed) {
            removals.Remove(m.id);
            continue;
        }
        removals.Flush();
        if (m.type == GlobalMessage::Listed) {
            // A known address and port keeps its record, id and row.
            int index = directory.FindServerByAddress(m.address, m.port);
            if (index == -1)
                index = directory.AddServer(m.id, m.address, m.port);
            sink.QueryServer(index);
        } else if (m.type == GlobalMessage::Changed) {
            const int index = directory.FindServerById(m.id);
            if (index != -1)
                sink.QueryServer(index);
        }
    }
    removals.Flush();
}

/*
 * Walks the messages once, looking servers up in the directory and telling the sink what to do.
 * Queries are passed on during the walk, while the rows of removed servers are collected and
 * handed over in one call at the end.
 */
#include "GlobalLinkUpdate.h"

#include "browser/ServerDirectory.h"

void ApplyGlobalMessages(ServerDirectory& directory, const std::vector<GlobalMessage>& messages,
                         GlobalLinkSink& sink, size_t maxServers)
{
    std::vector<int32_t> goneRows;
    for (const GlobalMessage& m : messages) {
        if (m.type == GlobalMessage::Listed) {
            // A known address and port keeps its record, id and row.
            int index = directory.FindServerByAddress(m.address, m.port);
            if (index == -1) {
                // Just this listing is refused; the loop goes on, so later changes and removals
                // still apply.
                if (static_cast<size_t>(directory.Count()) >= maxServers) {
                    sink.DirectoryFull();
                    continue;
                }
                index = directory.AddServer(m.id, m.address, m.port);
            }
            sink.QueryServer(index);
        } else if (m.type == GlobalMessage::Changed) {
            const int index = directory.FindServerById(m.id);
            if (index != -1)
                sink.QueryServer(index);
        } else if (m.type == GlobalMessage::Removed) {
            const int index = directory.FindServerById(m.id);
            if (index == -1)
                continue;
            // The row must be read before RemoveServer drops the record. If neighbouring rows 3
            // and 4 go in turn, both are pushed as 3.
            const int32_t row = directory.RowOf(index);
            if (row != -1)
                goneRows.push_back(row);
            directory.RemoveServer(index);
        }
    }
    if (!goneRows.empty())
        sink.DeleteServerRows(goneRows);
}

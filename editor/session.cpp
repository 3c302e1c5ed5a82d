#include "editor/session.h"

namespace {

// Storage whose member is made at first use and never destroyed (the
// union's own destructor leaves it be), so that a writer let go of may go
// on using it while the exit destroys the other statics.
union SessionStorage {
    Session session;
    SessionStorage() : session() {}
    ~SessionStorage() {}
};

}  // namespace

Session& session()
{
    static SessionStorage storage;
    return storage.session;
}

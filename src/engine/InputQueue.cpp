/*
 * Runs actions from the front of one deque, so input keeps its order of arrival even when handlers
 * nest. Arrive reserves an open place, Submit fills one, and closing the Arrival lets an unfilled
 * place drop out. An open place without an action blocks all behind it, so the line moves again
 * only after that place is filled or its Arrival ends.
 */
#include "engine/InputQueue.h"

#include <algorithm>
#include <exception>

InputQueue::Arrival::~Arrival()
{
    // Closes without running the line, because runReady may rethrow and an exception leaving a
    // destructor ends the program.
    if (FQueue)
        FQueue->close(FId, false);
}

void InputQueue::Arrival::Leave()
{
    InputQueue* queue = FQueue;
    // Cleared before close, which may throw, so that the destructor does not close the place
    // again.
    FQueue = nullptr;
    if (queue)
        queue->close(FId, true);
}

InputQueue::Arrival InputQueue::Arrive(int key, std::uint64_t aim)
{
    const std::uint64_t id = ++FLastId;
    FPlaces.push_back({id, key, aim, true, nullptr});
    FOpen.push_back(id);
    return Arrival(*this, id);
}

void InputQueue::Submit(int key, std::uint64_t aim, Action action)
{
    for (auto open = FOpen.rbegin(); open != FOpen.rend(); ++open) {
        const auto place = std::find_if(FPlaces.begin(), FPlaces.end(),
                                        [id = *open](const Place& p) { return p.id == id; });
        // A place whose action has run is gone from FPlaces while its arrival is still in FOpen,
        // so the search can fail. A filled place keeps the aim of its arrival.
        if (place != FPlaces.end() && place->key == key && !place->action) {
            place->action = std::move(action);
            runReady();
            return;
        }
    }
    push(key, aim, std::move(action));
}

void InputQueue::Append(Action action)
{
    push(0, 0, std::move(action));
}

void InputQueue::push(int key, std::uint64_t aim, Action action)
{
    FPlaces.push_back({++FLastId, key, aim, false, std::move(action)});
    runReady();
}

void InputQueue::Clear()
{
    // Places still being delivered stay, empty, so that their arrivals end cleanly.
    std::erase_if(FPlaces, [](const Place& p) { return !p.open; });
    for (Place& p : FPlaces)
        p.action = nullptr;
}

std::size_t InputQueue::Waiting() const
{
    return std::size_t(std::count_if(FPlaces.begin(), FPlaces.end(), [](const Place& p) { return bool(p.action); }));
}

void InputQueue::close(std::uint64_t id, bool run)
{
    std::erase(FOpen, id);
    const auto place = std::find_if(FPlaces.begin(), FPlaces.end(), [id](const Place& p) { return p.id == id; });
    if (place != FPlaces.end())
        place->open = false;
    if (run)
        runReady();
}

// Runs the line from its front while the front is ready. An action that fails
// does not stop the ones behind it; the first failure is raised at the end.
void InputQueue::runReady()
{
    if (FRunning)
        return;
    FRunning = true;
    std::exception_ptr failure;
    while (!FPlaces.empty()) {
        Place& front = FPlaces.front();
        if (front.action) {
            // Taken out before the call, since the action may itself append to or clear the deque.
            Place taken = std::move(front);
            FPlaces.pop_front();
            try {
                taken.action(taken.aim);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        } else if (!front.open) {
            FPlaces.pop_front();
        } else {
            break;
        }
    }
    FRunning = false;
    if (failure)
        std::rethrow_exception(failure);
}

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// Game input, run one piece at a time in the order the player gave it.
//
// A button's handler runs late: the button first lets the window handle the
// events still pending, so a key typed or a click made meanwhile runs its
// handler inside, before the one that came first. A button therefore marks its
// input as arrived (Arrive) when the mouse is released or the key pressed,
// before anything else can run, and the action its handler submits takes that
// place in the line. An action submitted while another one runs waits for it.
// Commands that come without a button join the end of the line.
//
// Each place carries an aim, a number the owner chooses when the input
// arrives (the game it was meant for); the action is given it when it runs.
class InputQueue {
public:
    using Action = std::function<void(std::uint64_t aim)>;

    // Keeps a place in the line from arrival until Leave (or destruction, which
    // leaves without running anything).
    class Arrival {
    public:
        Arrival(InputQueue& queue, std::uint64_t id) : FQueue(&queue), FId(id) {}
        ~Arrival();
        Arrival(Arrival&& other) noexcept : FQueue(other.FQueue), FId(other.FId) { other.FQueue = nullptr; }
        Arrival(const Arrival&) = delete;
        Arrival& operator=(const Arrival&) = delete;
        Arrival& operator=(Arrival&&) = delete;

        // Gives up the place if no action took it, and runs what waited for it.
        void Leave();

    private:
        InputQueue* FQueue;
        std::uint64_t FId;
    };

    Arrival Arrive(int key, std::uint64_t aim);

    // From a button's handler: takes the innermost place that an input of this
    // key holds and no action has taken yet; without one, joins the end with
    // the aim given. Then runs whatever is ready, unless an action runs already.
    void Submit(int key, std::uint64_t aim, Action action);
    // A command: joins the end of the line.
    void Append(Action action);
    // Drops every action still waiting.
    void Clear();

    bool Running() const { return FRunning; }
    std::size_t Waiting() const;

private:
    struct Place {
        std::uint64_t id = 0;
        int key = 0;
        std::uint64_t aim = 0;
        bool open = false;  // its input has arrived and is still being delivered
        Action action;
    };

    void close(std::uint64_t id, bool runReady);
    void push(int key, std::uint64_t aim, Action action);
    void runReady();

    std::deque<Place> FPlaces;
    std::vector<std::uint64_t> FOpen;  // arrivals being delivered, innermost last
    std::uint64_t FLastId = 0;
    bool FRunning = false;
};

#pragma once
// The framework's random-number generator. A new generator starts from an unpredictable seed;
// setting Seed restarts it, so one seed always gives the same draws. InRange includes both bounds.
#include <random>

class Random {
public:
    Random();

    double Seed() const { return seed; }
    void setSeed(double value);
    // A whole number from minimum to maximum, both included (maximum below minimum gives minimum).
    // The program links the generator's draw (platform/ShippedSeams.cpp); the tests and the
    // benchmark a stand-in that can answer from a queue.
    int InRange(int minimum, int maximum);

private:
    // The generator's own draw, from minimum to maximum (maximum below minimum gives minimum).
    int drawn(int minimum, int maximum);

    double seed = 0;
    std::mt19937 engine;
};

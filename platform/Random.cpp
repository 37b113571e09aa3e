/*
 * Draws whole numbers from a Mersenne Twister seeded by the system's random device or by a set
 * seed.
 */
#include "platform/Random.h"

#include <algorithm>

Random::Random() : engine(std::random_device{}()) {}

void Random::setSeed(double value) {
    seed = value;
    // The fraction is dropped, so seeds 2.9 and 2 give the same draws.
    engine.seed(static_cast<std::mt19937::result_type>(static_cast<long long>(value)));
}

int Random::drawn(int minimum, int maximum) {
    return std::uniform_int_distribution<int>(minimum, std::max(minimum, maximum))(engine);
}

// The game's sound effects, synthesised from these recipes the first time a
// device that plays samples needs them. Short, bright and soft-edged: sines
// and soft waves, noise only in narrow bands, every start a little higher or
// lower (pitchVariation) so repeats don't grate.
#include "platform/audio/SoundLibrary.h"

namespace dt {

namespace {

using W = Wave;

// A sparkle: a few quick high bell tones one after the other.
SoundRecipe Sparkle(float start, float freq, int count, float spacing, float gain) {
    SoundRecipe tones;
    static constexpr float kSteps[] = {1.0f, 1.26f, 1.5f, 2.0f, 1.68f, 2.52f};
    for (int i = 0; i < count; ++i)
        tones.push_back({.wave = W::Sine, .start = start + i * spacing, .length = 0.25f,
                         .freq = freq * kSteps[i % 6], .decay = 0.07f, .gain = gain});
    return tones;
}

SoundRecipe Join(std::initializer_list<SoundRecipe> parts) {
    SoundRecipe all;
    for (const SoundRecipe& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Ice breaking: a band of noise, a few ticks and a falling glassy tone.
SoundRecipe Crack(float pitch, float length) {
    SoundRecipe tones{
        {.wave = W::Noise, .length = length, .attack = 0.001f, .decay = length * 0.25f, .gain = 0.4f,
         .lowCut = 1500 * pitch, .highCut = 3800},
        {.wave = W::Triangle, .length = length, .freq = 1900 * pitch, .freqEnd = 900 * pitch, .decay = length * 0.3f,
         .gain = 0.3f},
    };
    for (int i = 0; i < 4; ++i)
        tones.push_back({.wave = W::Noise, .start = 0.02f + i * length * 0.16f, .length = 0.03f, .attack = 0.001f,
                         .decay = 0.008f, .gain = 0.4f, .lowCut = 2500, .highCut = 5000});
    return tones;
}

const SoundDefinitions kEffects({
    // Pickaxe on ice: a bright tink over a short chip of noise.
    {.name = "ice.hit", .volume = 0.75f, .pitchVariation = 0.06f,
     .recipe = {{.wave = W::Sine, .length = 0.16f, .freq = 2350, .decay = 0.045f, .gain = 0.5f},
                {.wave = W::Sine, .length = 0.16f, .freq = 3520, .decay = 0.03f, .gain = 0.2f},
                {.wave = W::Triangle, .length = 0.12f, .freq = 700, .freqEnd = 500, .decay = 0.03f, .gain = 0.35f},
                {.wave = W::Noise, .length = 0.05f, .attack = 0.001f, .decay = 0.012f, .gain = 0.45f,
                 .lowCut = 2000, .highCut = 5000}}},
    // The block's first crack, then the deeper, longer second one.
    {.name = "ice.crack", .volume = 0.7f, .pitchVariation = 0.05f, .recipe = Crack(1.0f, 0.22f)},
    {.name = "ice.crack2", .volume = 0.75f, .pitchVariation = 0.05f, .recipe = Crack(0.8f, 0.32f)},
    // The block bursts: a wash of noise and a shower of glassy tinkles.
    {.name = "ice.burst", .volume = 0.8f, .pitchVariation = 0.05f,
     .recipe = Join({{{.wave = W::Noise, .length = 0.5f, .attack = 0.002f, .decay = 0.12f, .gain = 0.5f,
                       .lowCut = 700, .highCut = 3800},
                      {.wave = W::Sine, .length = 0.2f, .freq = 180, .freqEnd = 70, .decay = 0.06f, .gain = 0.5f}},
                     Sparkle(0.03f, 1760, 6, 0.045f, 0.16f)})},
    // A cube pops onto the back: a rising bloop.
    {.name = "cube.pop", .volume = 0.55f, .pitchVariation = 0.08f,
     .recipe = {{.wave = W::Sine, .length = 0.12f, .freq = 520, .freqEnd = 980, .attack = 0.003f, .decay = 0.05f,
                 .gain = 0.6f},
                {.wave = W::Sine, .length = 0.1f, .freq = 1560, .freqEnd = 2900, .decay = 0.03f, .gain = 0.12f}}},
    // A cube set in the wall: a soft, solid knock with a glassy edge.
    {.name = "cube.lay", .volume = 0.65f, .pitchVariation = 0.06f,
     .recipe = {{.wave = W::Triangle, .length = 0.16f, .freq = 330, .freqEnd = 240, .decay = 0.05f, .gain = 0.6f},
                {.wave = W::Sine, .length = 0.14f, .freq = 1320, .decay = 0.035f, .gain = 0.18f},
                {.wave = W::Noise, .length = 0.04f, .attack = 0.001f, .decay = 0.01f, .gain = 0.25f,
                 .lowCut = 1500, .highCut = 5000}}},
    // A monster's blow on the wall: a low thump.
    {.name = "monster.hit", .volume = 0.8f, .pitchVariation = 0.07f,
     .recipe = {{.wave = W::Sine, .length = 0.28f, .freq = 150, .freqEnd = 62, .attack = 0.002f, .decay = 0.09f,
                 .gain = 0.8f},
                {.wave = W::Noise, .length = 0.12f, .attack = 0.001f, .decay = 0.03f, .gain = 0.35f, .lowCut = 200,
                 .highCut = 1400}}},
    // A cube knocked out of the wall: a clack and a falling tumble.
    {.name = "cube.knock", .volume = 0.7f, .pitchVariation = 0.06f,
     .recipe = {{.wave = W::Triangle, .length = 0.24f, .freq = 780, .freqEnd = 260, .decay = 0.08f, .gain = 0.5f},
                {.wave = W::Noise, .length = 0.06f, .attack = 0.001f, .decay = 0.015f, .gain = 0.35f,
                 .lowCut = 1200, .highCut = 4500},
                {.wave = W::Sine, .start = 0.02f, .length = 0.2f, .freq = 1900, .freqEnd = 1200, .decay = 0.05f,
                 .gain = 0.15f}}},
    // A monster's death: a cartoon "wah-wah" falling away, then a poof.
    {.name = "monster.death", .volume = 0.7f, .pitchVariation = 0.05f,
     .recipe = {{.wave = W::Soft, .length = 0.55f, .freq = 620, .freqEnd = 170, .attack = 0.01f, .decay = 0.3f,
                 .gain = 0.5f, .vibrato = 0.05f, .vibratoRate = 11.0f},
                {.wave = W::Noise, .start = 0.35f, .length = 0.3f, .attack = 0.02f, .decay = 0.08f, .gain = 0.3f,
                 .lowCut = 400, .highCut = 2500}}},
    // The dinosaur breaks free: the mountain shatters over a rising sweep.
    {.name = "dino.free", .volume = 0.85f, .pitchVariation = 0.0f,
     .recipe = Join({{{.wave = W::Noise, .length = 0.9f, .attack = 0.003f, .decay = 0.25f, .gain = 0.5f,
                       .lowCut = 500, .highCut = 3500},
                      {.wave = W::Sine, .length = 0.35f, .freq = 120, .freqEnd = 50, .decay = 0.12f, .gain = 0.6f},
                      {.wave = W::Soft, .start = 0.1f, .length = 0.8f, .freq = 220, .freqEnd = 880, .attack = 0.2f,
                       .decay = 0.4f, .gain = 0.25f}},
                     Sparkle(0.05f, 1320, 6, 0.07f, 0.14f), Sparkle(0.5f, 1760, 6, 0.05f, 0.1f)})},
    // Its roar: two soft growling voices a fifth apart, wavering, with breath.
    {.name = "dino.roar", .volume = 0.8f, .pitchVariation = 0.04f,
     .recipe = {{.wave = W::Soft, .length = 1.0f, .freq = 120, .freqEnd = 95, .attack = 0.08f, .decay = 0.45f,
                 .gain = 0.5f, .vibrato = 0.05f, .vibratoRate = 13.0f},
                {.wave = W::Soft, .length = 1.0f, .freq = 180, .freqEnd = 140, .attack = 0.1f, .decay = 0.4f,
                 .gain = 0.35f, .vibrato = 0.06f, .vibratoRate = 9.0f},
                {.wave = W::Noise, .length = 0.9f, .attack = 0.1f, .decay = 0.35f, .gain = 0.3f, .lowCut = 150,
                 .highCut = 1100}}},
    // A coin picked up: the two-note chime.
    {.name = "coin.pickup", .volume = 0.6f, .pitchVariation = 0.02f,
     .recipe = {{.wave = W::Sine, .length = 0.09f, .freq = 988, .decay = 0.06f, .gain = 0.45f},
                {.wave = W::Sine, .start = 0.07f, .length = 0.3f, .freq = 1319, .decay = 0.1f, .gain = 0.5f},
                {.wave = W::Sine, .start = 0.07f, .length = 0.25f, .freq = 2638, .decay = 0.06f, .gain = 0.12f}}},
    // A coin landing in the wallet: a tiny tick; the count-up raises its pitch coin by coin.
    {.name = "coin.tick", .volume = 0.5f,
     .recipe = {{.wave = W::Sine, .length = 0.07f, .freq = 1568, .decay = 0.025f, .gain = 0.5f},
                {.wave = W::Sine, .length = 0.05f, .freq = 3136, .decay = 0.015f, .gain = 0.15f}}},
    // The level is won: a rising arpeggio into a held major chord with a sparkle.
    {.name = "level.fanfare", .volume = 0.75f,
     .recipe = Join({{{.wave = W::Soft, .length = 0.2f, .freq = 523, .decay = 0.12f, .gain = 0.4f},
                      {.wave = W::Soft, .start = 0.12f, .length = 0.2f, .freq = 659, .decay = 0.12f, .gain = 0.4f},
                      {.wave = W::Soft, .start = 0.24f, .length = 0.2f, .freq = 784, .decay = 0.12f, .gain = 0.4f},
                      {.wave = W::Soft, .start = 0.36f, .length = 1.1f, .freq = 1047, .decay = 0.5f, .gain = 0.4f,
                       .vibrato = 0.006f},
                      {.wave = W::Soft, .start = 0.36f, .length = 1.1f, .freq = 659, .decay = 0.5f, .gain = 0.25f},
                      {.wave = W::Soft, .start = 0.36f, .length = 1.1f, .freq = 784, .decay = 0.5f, .gain = 0.25f},
                      {.wave = W::Sine, .start = 0.36f, .length = 1.1f, .freq = 262, .decay = 0.5f, .gain = 0.3f}},
                     Sparkle(0.4f, 2093, 6, 0.06f, 0.08f)})},
    // The level is lost: three falling notes, soft and slow.
    {.name = "game.over", .volume = 0.7f,
     .recipe = {{.wave = W::Soft, .length = 0.35f, .freq = 392, .decay = 0.2f, .gain = 0.45f},
                {.wave = W::Soft, .start = 0.3f, .length = 0.35f, .freq = 311, .decay = 0.2f, .gain = 0.45f},
                {.wave = W::Soft, .start = 0.6f, .length = 0.9f, .freq = 262, .freqEnd = 247, .decay = 0.4f,
                 .gain = 0.45f, .vibrato = 0.012f, .vibratoRate = 5.0f},
                {.wave = W::Sine, .start = 0.6f, .length = 0.9f, .freq = 131, .decay = 0.4f, .gain = 0.3f}}},
    // A chest opens: a short creak of the lid, then a rising sparkle.
    {.name = "chest.open", .volume = 0.7f, .pitchVariation = 0.03f,
     .recipe = Join({{{.wave = W::Triangle, .length = 0.25f, .freq = 210, .freqEnd = 320, .attack = 0.02f,
                       .decay = 0.12f, .gain = 0.35f, .vibrato = 0.08f, .vibratoRate = 28.0f},
                      {.wave = W::Sine, .start = 0.22f, .length = 0.12f, .freq = 140, .freqEnd = 90, .decay = 0.04f,
                       .gain = 0.45f}},
                     Sparkle(0.28f, 1175, 6, 0.06f, 0.14f)})},
    // A button tap: a soft, short click.
    {.name = "ui.tap", .volume = 0.5f, .pitchVariation = 0.03f,
     .recipe = {{.wave = W::Sine, .length = 0.06f, .freq = 1250, .freqEnd = 850, .attack = 0.001f, .decay = 0.018f,
                 .gain = 0.55f},
                {.wave = W::Triangle, .length = 0.04f, .freq = 420, .decay = 0.012f, .gain = 0.3f}}},
});

}  // namespace

}  // namespace dt

/*
 * Defines the shared EnemyWaves pointer, which starts out null.
 */
#include "level/EnemyWaves.h"

namespace nebula {

EnemyWaves* EnemyWaves::Instance = nullptr;

}  // namespace nebula

// Hazard fields as the world's end uses them.
#pragma once

// Retires every hazard object and clears the active field.
void remove_all_hazards();

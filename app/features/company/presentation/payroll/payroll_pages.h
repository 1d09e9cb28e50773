#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

// The payroll pages (the company's payroll, one batch, the employee's salaries) and their scenes.
void registerPayrollPages(ScreenRegistry& screens);
void addPayrollScenes(std::vector<ScreenScene>& out);

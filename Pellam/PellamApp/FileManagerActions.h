// Stand-in until built.
#pragma once

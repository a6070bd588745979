#pragma once
// Components and string lists.

class TComponent;
class TStrings;

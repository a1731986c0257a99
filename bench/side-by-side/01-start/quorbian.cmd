Echo
